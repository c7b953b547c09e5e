// zentha-luaapi [OUT]: writes the page of every class and member that a script can reach, read back from a Lua state
// with all the bindings, to OUT or to standard output.

#include "bindings/Bindings.h"
#include "script/State.h"
#include "script/Surface.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc > 2)
    {
        std::cerr << "usage: zentha-luaapi [OUT]\n";
        return 2;
    }
    Script::State state;
    Bindings::BindAll(state);
    const std::string page = Script::Surface::Of(state).ToMarkdown();
    if (argc == 1)
    {
        std::cout << page;
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out)
    {
        std::cerr << "zentha-luaapi: cannot write " << argv[1] << "\n";
        return 2;
    }
    return 0;
}
