// The version server's reply to the hot update's check, '|'-separated, and the "res_version.txt" record that keeps
// the resource server's address between runs; every input is read as both. A reply that reads must read the same
// when written in its plain form, and the address of a record must read back from the record that holds it.

#include "FuzzSupport.h"
#include "corvane/update/ResourceList.h"
#include "corvane/update/Updater.h"

#include <cstdlib>
#include <string>

using CorvaneEngine::ResourceList;
using CorvaneEngine::Updater;
using Kind = Updater::VersionReply::Kind;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = Fuzz::Bytes(data, size);

    const auto reply = Updater::ReadVersionReply(text);
    if (reply.address.find('|') != std::string::npos)
        std::abort();
    // Written with separators around the address, so that trimming the text cannot reach it.
    std::string plain;
    if (reply.kind == Kind::NewPackage)
        plain = "0|0|0|" + reply.address;
    else if (reply.kind == Kind::Resources)
        plain = std::to_string(reply.resVersion) + "|" + std::to_string(reply.major) + "|" + reply.address + "||";
    if (reply.kind != Kind::Malformed && Updater::ReadVersionReply(plain) != reply)
        std::abort();

    const auto address = ResourceList::ResVersionAddress(text);
    if (address.find('|') != std::string::npos || ResourceList::ResVersionAddress("7|" + address + "|") != address)
        std::abort();
    return 0;
}
