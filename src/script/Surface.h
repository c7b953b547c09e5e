#pragma once

#include <map>
#include <string>
#include <vector>

namespace Script
{

class State;

/// What a script can reach in a state, read back from the bound classes themselves: for the reference page and for
/// the tests that walk every member.
struct Surface
{
    struct Property
    {
        std::string name;
        bool writable = false;
    };
    struct Enumeration
    {
        std::string name;
        std::vector<std::pair<std::string, double>> values; // in the order of their numbers
    };
    struct Class
    {
        std::string name;      // "TimerManager"
        std::string qualified; // "CorvaneEngine.TimerManager"
        std::vector<std::string> bases;
        bool constructible = false;
        std::vector<std::string> methods;       // `object:Name(...)`, the class's own
        std::vector<Property> properties;       // `object.Name`, the class's own
        std::vector<std::string> functions;     // `Class.Name(...)`
        std::vector<Property> staticProperties; // `Class.Name`
        std::vector<Enumeration> enumerations;  // `Class.Name.VALUE`
        /// What each declared member takes and answers, `(integer, integer) → integer`, one text a form; keyed as
        /// `Detail::ClassInfo::forms` is.
        std::map<std::string, std::vector<std::string>> forms;
    };

    /// In the order of registration.
    std::vector<Class> classes;
    /// Enumerations directly in a namespace: "Runtime.KeyCode".
    std::vector<Enumeration> enumerations;
    /// Names that are declared and raise when used, because this runtime does not provide them.
    std::vector<std::string> unsupported;

    /// Reads the surface of a state after its bindings were declared.
    static Surface Of(State& state);

    /// The reference page, in Markdown, the same text for the same bindings.
    std::string ToMarkdown() const;
};

} // namespace Script
