#pragma once

#include "base/Object.h"
#include "base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaneEngine
{

/// The body of an event message: a drained (event id, data) pair, unchanged.
struct EventPair : Base::Object
{
    std::string eventId;
    Base::Value data;

    static std::shared_ptr<EventPair> Create(std::string eventId, Base::Value data)
    {
        auto pair = std::make_shared<EventPair>();
        pair->eventId = std::move(eventId);
        pair->data = std::move(data);
        return pair;
    }
};

/// The body of the two file messages.
struct NumberPair : Base::Object
{
    std::int32_t number = 0;
    Base::Value data;

    static std::shared_ptr<NumberPair> Create(std::int32_t number, Base::Value data)
    {
        auto pair = std::make_shared<NumberPair>();
        pair->number = number;
        pair->data = std::move(data);
        return pair;
    }
};

/// A socket event's data: the connection number of the transport that raised it, and an empty text (the connection
/// events), the received text (a WebSocket message) or the received bytes (a TCP message).
struct NetpackMessage : Base::Object
{
    std::int32_t fd = 0;
    Base::Value data;

    static std::shared_ptr<NetpackMessage> Create(std::int32_t fd, Base::Value data)
    {
        auto packet = std::make_shared<NetpackMessage>();
        packet->fd = fd;
        packet->data = std::move(data);
        return packet;
    }
};

} // namespace CorvaneEngine
