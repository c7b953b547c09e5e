#pragma once

#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Runtime
{

class World;

/// The headless player's finger and operating system: one JSON object a line, each delivered at the start of its
/// frame.
///
/// ```
/// {"frame":30,"focus":false}   {"frame":31,"pause":true}   {"frame":40,"pointer":"down","x":10,"y":20}
/// {"frame":50,"click":"confirm"}   {"frame":60,"object":"MAIN_SETTING","method":"SdkCallBack","text":"..."}
/// ```
class InputScript
{
public:
    /// Raises `FormatError` naming the line for anything else; blank lines are skipped.
    static InputScript Parse(std::string_view text, std::string_view source);

    /// Delivers the lines of `frame` to the input, the world and the objects, in file order.
    void Deliver(std::int64_t frame, World& world);

    bool IsEmpty() const { return m_lines.empty(); }

private:
    struct Line
    {
        std::int64_t frame;
        boost::json::object what;
        std::string place;
    };
    std::vector<Line> m_lines;
    std::size_t m_next = 0;
};

} // namespace Runtime
