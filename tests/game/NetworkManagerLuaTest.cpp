// Scripts send HTTP requests through the game's network manager, and read messages with the byte buffer.

#include "NetworkLuaFixture.h"
#include "corvane/commands/MessageBodies.h"

using Server = Testing::HttpTestServer;
using Testing::Network;

TEST_F(Network, AReplyCallsTheSuccessOrTheErrorFunctionWithOneArgument)
{
    server.Serve("/ok", Server::Reply::Text("body"));
    server.Serve("/empty", Server::Reply::Text(""));
    server.Serve("/fails", Server::Reply::Text("broken", 500));
    server.Serve("/form", Server::Reply::Text("posted"));
    server.Serve("/json", Server::Reply::Text("{\"a\":1}"));
    // UploadPost is given one function where the other calls get two. The empty reply is wrapped
    // as 'empty:' so that a success with no text still leaves a visible entry.
    Run("network:SendRequest('" + server.Url("/ok") +
        "', note, fail)\n"
        "network:SendRequest('" +
        server.Url("/empty") +
        "', function(t) note('empty:' .. t) end, fail)\n"
        "network:SendRequest('" +
        server.Url("/fails") +
        "', note, fail)\n"
        "network:SendPostRequest('" +
        server.Url("/form") +
        "', 'a|1', note, fail)\n"
        "network:UploadPost('" +
        server.Url("/json") +
        "', '{}', note)\n"
        "return ''");
    ASSERT_TRUE(FramesUntilHeard(5));
    // Replies may finish in any order, so the entries are sorted before they are joined. The 500
    // reply reaches `fail` with its status line, and its body "broken" is not passed on.
    EXPECT_EQ(Run("table.sort(heard) return table.concat(heard, ',')"),
              "body,empty:,error: HTTP/1.1 500 Internal Server Error,posted,{\"a\":1}");
    // Each path is requested once, so keying by target loses no request.
    std::map<std::string, std::string> bodies;
    for (const auto& request : server.Requests())
        bodies[request.target] = request.body;
    // The form text 'a|1' goes out as the pair a=1, while the upload's text is sent unchanged.
    EXPECT_EQ(bodies["/form"], "a=1");
    EXPECT_EQ(bodies["/json"], "{}");
}

TEST_F(Network, BothFunctionsAreLetGoWhenTheCalledOneRaises)
{
    server.Serve("/ok", Server::Reply::Text("body"));
    // The keys of `released` are weak, so the table does not keep the functions alive. Both are
    // locals of this chunk, and once it returns only what the manager holds can keep them. The
    // handler calls `note` before it raises, which gives the frame loop something to wait for.
    Run("released = setmetatable({}, {__mode = 'k'})\n"
        "local ok = function() note('called') error('in the handler') end\n"
        "local other = function() end\n"
        "released[ok] = true released[other] = true\n"
        "network:SendRequest('" +
        server.Url("/ok") +
        "', ok, other)\n"
        "return ''");
    ASSERT_TRUE(FramesUntilHeard(1));
    // The second collection takes what the first may only have finalized. `next` gives nil only
    // when both entries are gone, so one function still held would fail the test.
    EXPECT_EQ(Run("collectgarbage() collectgarbage() return tostring(next(released))"), "nil");
}

TEST_F(Network, ScriptsBuildAndTakeApartMessagesWithTheByteBuffer)
{
    // Fields are read back in the order they were written. The two bytes begin with a zero and
    // still come back with length 2, so a zero does not end them. After the double nothing is
    // left, so ReadByte raises and pcall gives false.
    EXPECT_EQ(Run("local w = CorvaneEngine.ByteBuffer()\n"
                  "w:WriteShort(-2) w:WriteString('名字') w:WriteBytes('\\0\\1') w:WriteDouble(0.5)\n"
                  "local r = CorvaneEngine.ByteBuffer(w:ToBytes())\n"
                  "local s, n, b, d = r:ReadShort(), r:ReadString(), r:ReadBytes(), r:ReadDouble()\n"
                  "local ok = pcall(r.ReadByte, r)\n"
                  "return s .. ' ' .. n .. ' ' .. #b .. ' ' .. d .. ' ' .. tostring(ok) .. ' ' ..\n"
                  "    CorvaneEngine.NETWORK_PROTOCOL.DISPATCHER"),
              "-2 名字 2 0.5 false 4");
}

TEST_F(Network, SocketEventsReachTheScriptsInOrderWithTheirData)
{
    // Text messages arrive as strings and binary ones as a buffer, which is told apart by its
    // type. The 'raise' branch shows that an error in the handler does not keep later events from
    // arriving, and 'close' queues a new event from inside the drain.
    Run("CE = {MsgHandler = {OnSocket = function(id, fd, data)\n"
        "    if type(data) ~= 'string' then data = 'buffer ' .. data:ReadShort() end\n"
        "    note(id .. ' ' .. fd .. ' ' .. data)\n"
        "    if data == 'raise' then error('in the handler') end\n"
        "    if data == 'close' then network:OnDisconnection(fd) end\n"
        "end}}\n"
        "return ''");
    auto network = facade->NetworkManager();
    network->OnConnection(1);
    // The explicit length keeps the zero byte, which would otherwise end the text after "t".
    network->OnReceivedWebSocketMessage(1, std::string("t\0ext", 5));
    network->OnReceivedWebSocketMessage(1, "raise");
    // The low byte comes first, so 07 00 reads as the short 7.
    network->OnReceivedMessage(1, std::string("\x07\x00", 2));
    network->OnReceivedWebSocketMessage(1, "close");
    network->OnConnectError(2);
    // One frame hands over all of them, and the event that a handler queued behind them.
    ASSERT_TRUE(FramesUntilHeard(1));
    using namespace std::string_literals;
    // The expected text gives the order: the connect error of 2 ("3 2 ") was queued before the
    // 'close' handler ran, so the disconnection it adds ("2 1 ") comes last. Events without data
    // leave a trailing space. The `s` suffix keeps the zero byte in the comparison.
    EXPECT_EQ(Run("return table.concat(heard, ',')"), "1 1 ,4 1 t\0ext,4 1 raise,4 1 buffer 7,4 1 close,3 2 ,2 1 "s);
}

TEST_F(Network, AHandlerThatCleansTheManagerUpEndsTheDrainQuietly)
{
    // The id reaches Lua as a string, hence the comparison with '1'. Cleanup runs while the
    // manager is still draining the queue that holds the disconnection.
    Run("CE = {MsgHandler = {OnSocket = function(id, fd) note(id) if id == '1' then network:Cleanup() end end}}\n"
        "return ''");
    auto network = facade->NetworkManager();
    network->OnConnection(1);
    network->OnDisconnection(1);
    EXPECT_NO_THROW(facade->Update());
    EXPECT_EQ(Run("return table.concat(heard, ',')"), "1") << "the event behind it went with the queue";
}

TEST_F(Network, EventsGivenToAddEventKeepTheirPlaceAmongTheSocketEvents)
{
    Run("CE = {MsgHandler = {OnSocket = function(id, fd, data) note(id .. ' ' .. fd .. ' ' .. data) end}}\n"
        "return ''");
    auto network = facade->NetworkManager();
    network->OnConnection(1);
    // An event added from C++ looks to the handler just like a socket message: id 4, connection 1,
    // then its text.
    network->AddEvent("4", CorvaneEngine::NetpackMessage::Create(1, "posted"));
    network->OnReceivedWebSocketMessage(1, "before");
    // A plain string is accepted when it is queued, and is refused only when the update hands it
    // over.
    Run("network:AddEvent('4', 'not a packet') return ''");
    network->OnReceivedWebSocketMessage(1, "after");
    // The event that the socket command refuses ends the frame's drain, whatever its source; the one behind it waits.
    EXPECT_THROW(facade->Update(), Base::CastError);
    EXPECT_EQ(Run("return table.concat(heard, ',')"), "1 1 ,4 1 posted,4 1 before");
    // The refused event has already left the queue. Were it still at the front, this update would
    // throw again and "after" would never be heard.
    facade->Update();
    EXPECT_EQ(Run("return table.concat(heard, ',')"), "1 1 ,4 1 posted,4 1 before,4 1 after");
}
