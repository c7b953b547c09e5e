#pragma once

// Replies that a package scripts for the stand-in SDKs, in "resources/outside-replies.jsonl", one JSON object a
// line:
//
//     {"sdk":"publisher","method":"play","call":1,"after":2,"object":"MAIN_SETTING","message":"SdkCallBack","text":"…"}
//
// The `call`-th call of that SDK's method (the first when left out) sends the text to the scene object's method
// `after` frames later (1 when left out, never on the frame of the call); "object" and "message" default to
// "MAIN_SETTING" and "SdkCallBack". Without the file nothing answers: no stand-in makes up a reply, least of all a
// payment.

#include <string_view>

namespace Services
{

/// Called by the stand-ins for every call they receive.
void AnswerAsScripted(std::string_view sdk, std::string_view method);

} // namespace Services
