// The examples of the README and docs/ that say they are taken from a file of the checkout stay what that file holds.
//
// A page marks such an example with a comment on the line before its fenced block:
//
//     <!-- sample: sample/content/scenes/MAIN.json -->
//     ```json
//     {"name": "MAIN_CONTROLLER", "components": [{"class": "GameController"}, ...]},
//     ```
//
// The block's lines must stand in the file as consecutive lines; a line of "..." (or "…") in the block leaves out
// any number of the file's lines, so an example may show a few parts of a file in their order. Trailing white space
// does not count.

#include "support/Paths.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
    {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsGap(const std::string& line)
{
    const auto first = line.find_first_not_of(' ');
    return first != std::string::npos && (line.substr(first) == "..." || line.substr(first) == "…");
}

using LineIterator = std::vector<std::string>::const_iterator;

// The line of the part that stops it from standing in the file: the first one after the longest run of the part's
// lines that the file holds.
const std::string& MismatchedLine(LineIterator part, LineIterator end, LineIterator from, LineIterator fileEnd)
{
    std::ptrdiff_t longest = 0;
    for (; from != fileEnd; ++from)
        longest = std::max(longest, std::mismatch(part, end, from, fileEnd).first - part);
    return *(part + longest);
}

// Whether the block's parts stand in the file in their order; otherwise the line that does not.
std::optional<std::string> MissingLine(const std::vector<std::string>& block, const std::vector<std::string>& file)
{
    auto from = file.begin();
    auto part = block.begin();
    while (part != block.end())
    {
        const auto end = std::find_if(part, block.end(), IsGap);
        if (part != end)
        {
            const auto found = std::search(from, file.end(), part, end);
            if (found == file.end())
                return MismatchedLine(part, end, from, file.end());
            from = found + (end - part);
        }
        part = end == block.end() ? end : end + 1;
    }
    return std::nullopt;
}

struct Marked
{
    std::size_t line = 0; // of the marker, from 1
    std::string source;
    std::vector<std::string> block;
};

// The marked blocks of a page; a marker that is not followed by a whole fenced block is a fault of the page.
std::vector<Marked> MarkedBlocks(const std::string& page, std::vector<std::string>& faults)
{
    static const std::string opening = "<!-- sample: ";
    static const std::string closing = " -->";
    const auto lines = Lines(page);
    std::vector<Marked> marked;
    for (std::size_t at = 0; at < lines.size(); ++at)
    {
        const std::string& line = lines[at];
        if (!line.starts_with(opening))
            continue;
        const std::string where = "line " + std::to_string(at + 1);
        if (!line.ends_with(closing) || line.size() <= opening.size() + closing.size())
        {
            faults.push_back(where + ": the marker names no file");
            continue;
        }
        Marked entry{at + 1, line.substr(opening.size(), line.size() - opening.size() - closing.size()), {}};
        if (at + 1 >= lines.size() || !lines[at + 1].starts_with("```"))
        {
            faults.push_back(where + ": no fenced block follows the marker");
            continue;
        }
        std::size_t end = at + 2;
        while (end < lines.size() && !lines[end].starts_with("```"))
            entry.block.push_back(lines[end++]);
        if (end == lines.size())
        {
            faults.push_back(where + ": the block is never closed");
            break;
        }
        marked.push_back(std::move(entry));
        at = end;
    }
    return marked;
}

// Every fault of the page's marked examples against the files that `read` gives by their path.
template <class Read>
std::vector<std::string> Check(const std::string& page, Read read, std::size_t* examples = nullptr)
{
    std::vector<std::string> faults;
    const auto marked = MarkedBlocks(page, faults);
    for (const auto& entry : marked)
    {
        const std::string where = "line " + std::to_string(entry.line) + " (" + entry.source + ")";
        const std::optional<std::string> text = read(entry.source);
        if (!text)
            faults.push_back(where + ": no such file");
        else if (const auto missing = MissingLine(entry.block, Lines(*text)))
            faults.push_back(where + ": the file does not hold \"" + *missing + "\" at that place");
    }
    if (examples)
        *examples += marked.size();
    return faults;
}

} // namespace

TEST(Docs, ExamplesTakenFromTheSampleStandInItsFiles)
{
    std::vector<std::string> pages{Testing::SourcePath("README.md")};
    for (const auto& entry : std::filesystem::directory_iterator(Testing::SourcePath("docs")))
        if (entry.path().extension() == ".md")
            pages.push_back(entry.path().string());

    std::size_t examples = 0;
    for (const auto& page : pages)
    {
        const auto faults = Check(
            ReadText(page),
            [](const std::string& source) -> std::optional<std::string> {
                const std::string path = Testing::SourcePath(source);
                if (source.empty() || source.find("..") != std::string::npos || !std::filesystem::is_regular_file(path))
                    return std::nullopt;
                return ReadText(path);
            },
            &examples);
        EXPECT_THAT(faults, testing::IsEmpty()) << page;
    }
    // The pages do mark examples, so a marker that the check stops recognising fails here.
    EXPECT_GE(examples, 3u);
}

TEST(Docs, AMarkedExampleMustStandInItsFileInOrder)
{
    const std::string file =
        "{\n  \"objects\": [\n    {\"name\": \"A\"},\n    {\"name\": \"B\"},\n    {\"name\": \"C\"}\n  ]\n}\n";
    const auto read = [&](const std::string& source) -> std::optional<std::string> {
        if (source == "scene.json")
            return file;
        return std::nullopt;
    };
    const auto page = [](const std::string& marker, const std::string& block) {
        return "Text.\n\n" + marker + "\n```json\n" + block + "```\n\nMore text.\n";
    };
    const std::string marker = "<!-- sample: scene.json -->";
    struct Case
    {
        const char* what;
        std::string page;
        const char* fault; // none for a page without faults
    };
    const Case cases[] = {
        {"the whole file", page(marker, file), nullptr},
        {"consecutive lines, trailing blanks aside", page(marker, "    {\"name\": \"A\"},  \n    {\"name\": \"B\"},\n"),
         nullptr},
        {"parts in order around a gap", page(marker, "  \"objects\": [\n    ...\n    {\"name\": \"C\"}\n"), nullptr},
        {"a gap written as an ellipsis", page(marker, "{\n…\n}\n"), nullptr},
        {"a line that changed", page(marker, "    {\"name\": \"A\"},\n    {\"name\": \"X\"},\n"), "\"X\""},
        {"lines that are not consecutive", page(marker, "    {\"name\": \"A\"},\n    {\"name\": \"C\"}\n"), "\"C\""},
        {"parts out of order", page(marker, "    {\"name\": \"C\"}\n...\n    {\"name\": \"A\"},\n"), "\"A\""},
        {"other indentation", page(marker, "{\"name\": \"A\"},\n"), "at that place"},
        {"a file that does not exist", page("<!-- sample: gone.json -->", "{\n"), "no such file"},
        {"a marker without a block", "<!-- sample: scene.json -->\nText.\n", "no fenced block"},
        {"a block never closed", "<!-- sample: scene.json -->\n```\n{\n", "never closed"},
        {"an unmarked block is not checked", "```json\nanything at all\n```\n", nullptr},
    };
    for (const auto& test : cases)
    {
        const auto faults = Check(test.page, read);
        if (test.fault)
            EXPECT_THAT(faults, testing::ElementsAre(testing::HasSubstr(test.fault))) << test.what;
        else
            EXPECT_THAT(faults, testing::IsEmpty()) << test.what;
    }
}
