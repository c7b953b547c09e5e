#pragma once

// Stand-in of the engine's social interface on iOS: the local Game Center player. An authentication is recorded as
// the call "Authenticate" of the SDK "gamecenter" and answers only as scripted: a reply line sends the object
// "GameCenter" the message "OnAuthenticated" with {"successful":true,"id":"G:…"} or {"successful":false,"error":"…"}.

#include <functional>
#include <string>
#include <string_view>

namespace Services
{

class GameCenter
{
public:
    using Completion = std::function<void(bool successful, const std::string& errorMessage)>;

    /// Asks the local player to authenticate; `completion` runs with the answer, on a later frame.
    static void Authenticate(Completion completion);
    /// The local player's id; empty before a successful authentication.
    static std::string LocalUserId();
    /// Delivers an answer to the authentications waiting, as the stand-in's object receives it. A text that is no
    /// such answer is a failed authentication.
    static void Answer(std::string_view text);
};

} // namespace Services
