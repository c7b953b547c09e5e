/*
 * Turns a text of JSON lines into a list sorted by frame and plays it into the world and the
 * input. `Parse` checks a line's members and their types before it keeps the line, so `Deliver`
 * can read them without asking again. `Deliver` walks the list with a cursor that only moves
 * forward, so frames must be passed in rising order and a script plays once.
 */
#include "runtime/io/InputScript.h"

#include "base/Json.h"
#include "runtime/io/Input.h"
#include "runtime/io/Log.h"
#include "runtime/scene/World.h"

#include <algorithm>

namespace Runtime
{

namespace
{

std::string TextOf(const boost::json::object& line, const char* key, const std::string& place)
{
    const auto* member = line.if_contains(key);
    if (!member || !member->is_string())
        throw Base::FormatError(place + ": \"" + key + "\" must be a text");
    return std::string(member->get_string());
}

// Serves `Check`, which drops the result, and `Deliver`, which needs it as a `float`.
float NumberOf(const boost::json::object& line, const char* key, const std::string& place)
{
    const auto* member = line.if_contains(key);
    if (!member || !member->is_number())
        throw Base::FormatError(place + ": \"" + key + "\" must be a number");
    return static_cast<float>(member->to_number<double>());
}

// Raises `FormatError` unless the line has one known kind and the members of that kind, each of
// the right type. The first kind found decides which members may stand beside it.
void Check(const boost::json::object& line, const std::string& place)
{
    const auto has = [&](const char* key) { return line.contains(key); };
    // A line of two kinds fails here: with `focus` and `pause` both present, `key` is `focus` and
    // `pause` is then an unknown member.
    const auto only = [&](std::initializer_list<const char*> keys) {
        for (const auto& member : line)
        {
            const std::string_view key = member.key();
            if (key != "frame" && std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                throw Base::FormatError(place + ": unknown member \"" + std::string(key) + "\"");
        }
    };
    if (has("focus") || has("pause"))
    {
        const char* key = has("focus") ? "focus" : "pause";
        only({key});
        if (!line.at(key).is_bool())
            throw Base::FormatError(place + ": \"" + key + "\" must be true or false");
    }
    else if (has("pointer"))
    {
        only({"pointer", "x", "y"});
        const std::string kind = TextOf(line, "pointer", place);
        if (kind != "down" && kind != "move" && kind != "up")
            throw Base::FormatError(place + ": \"pointer\" is \"down\", \"move\" or \"up\"");
        NumberOf(line, "x", place);
        NumberOf(line, "y", place);
    }
    else if (has("click"))
    {
        only({"click"});
        TextOf(line, "click", place);
    }
    else if (has("object"))
    {
        only({"object", "method", "text"});
        TextOf(line, "object", place);
        TextOf(line, "method", place);
        TextOf(line, "text", place);
    }
    else
    {
        throw Base::FormatError(place + ": a line says focus, pause, pointer, click or object");
    }
}

} // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view source)
{
    InputScript script;
    std::size_t number = 0;
    while (!text.empty())
    {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline leaves `text` empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank lines count too, so that the number in `place` matches the text.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        const std::string place = std::string(source) + ":" + std::to_string(number);
        boost::json::value json;
        try
        {
            json = Base::ParseJson(line);
        }
        catch (const Base::FormatError& error)
        {
            throw Base::FormatError(place + ": " + error.what());
        }
        auto* object = json.if_object();
        const auto* frame = object ? object->if_contains("frame") : nullptr;
        // Only a whole number passes: 1 does, 0 and 1.5 do not.
        if (!frame || !frame->is_int64() || frame->get_int64() < 1)
            throw Base::FormatError(place + ": a line is an object with a \"frame\" from 1");
        Check(*object, place);
        // The braces are evaluated left to right, so the frame number is read before the object
        // that `frame` points into is moved away.
        script.m_lines.push_back({frame->get_int64(), std::move(*object), place});
    }
    // The sort must be stable: lines of one frame, such as a pointer's down and up, keep their
    // order in the text.
    std::stable_sort(script.m_lines.begin(), script.m_lines.end(),
                     [](const Line& a, const Line& b) { return a.frame < b.frame; });
    return script;
}

void InputScript::Deliver(std::int64_t frame, World& world)
{
    // Lines of frames that were passed over are delivered late, not lost: with lines for 30 and
    // 31, a first call with 35 delivers both.
    for (; m_next < m_lines.size() && m_lines[m_next].frame <= frame; ++m_next)
    {
        const auto& line = m_lines[m_next].what;
        const auto& place = m_lines[m_next].place;
        if (const auto* focus = line.if_contains("focus"))
            world.SetFocus(focus->get_bool());
        else if (const auto* pause = line.if_contains("pause"))
            world.SetPause(pause->get_bool());
        else if (line.contains("pointer"))
        {
            const std::string kind(line.at("pointer").get_string());
            const glm::vec2 position(NumberOf(line, "x", place), NumberOf(line, "y", place));
            if (kind == "down")
                Input::PointerDown(position);
            else if (kind == "move")
                Input::PointerMove(position);
            else
                Input::PointerUp(position);
        }
        else if (const auto* click = line.if_contains("click"))
        {
            // What a click sets off is the game's: its error is logged, as a hook's would be.
            try
            {
                if (!Input::Click(click->get_string()))
                    Log::Warning(place + ": no button named " + std::string(click->get_string()) + " is shown");
            }
            catch (const std::exception& error)
            {
                Log::Error(place + ": the click failed: " + error.what());
            }
        }
        else
        {
            const std::string name(line.at("object").get_string());
            SceneObject* object = world.Find(name);
            // A missing object and a message that is not taken give the same warning, and the
            // script goes on.
            if (!object || !object->SendMessage(line.at("method").get_string(), line.at("text").get_string()))
                Log::Warning(place + ": no object " + name + " with the method " +
                             std::string(line.at("method").get_string()));
        }
    }
}

} // namespace Runtime
