#pragma once

#include "base/Object.h"
#include "base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace CorvaneEngine
{

/// A named message for the command registry: the name picks the command, the body carries its data.
class IMessage
{
public:
    virtual ~IMessage() = default;

    virtual const std::string& Name() const = 0;
    virtual const std::optional<std::string>& Type() const = 0;
    virtual void SetType(std::optional<std::string> type) = 0;
    virtual const Base::Value& Body() const = 0;
    virtual void SetBody(Base::Value body) = 0;
};

/// The one message class. A part left out is none.
class Message : public Base::Object, public IMessage
{
public:
    explicit Message(std::string name) : m_name(std::move(name)) {}
    Message(std::string name, Base::Value body) : m_name(std::move(name)), m_body(std::move(body)) {}
    Message(std::string name, std::optional<std::string> type, Base::Value body)
        : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body))
    {}

    static std::shared_ptr<Message> Create(std::string name) { return std::make_shared<Message>(std::move(name)); }
    static std::shared_ptr<Message> Create(std::string name, Base::Value body)
    {
        return std::make_shared<Message>(std::move(name), std::move(body));
    }
    static std::shared_ptr<Message> Create(std::string name, std::optional<std::string> type, Base::Value body)
    {
        return std::make_shared<Message>(std::move(name), std::move(type), std::move(body));
    }

    const std::string& Name() const override { return m_name; }
    const std::optional<std::string>& Type() const override { return m_type; }
    void SetType(std::optional<std::string> type) override { m_type = std::move(type); }
    const Base::Value& Body() const override { return m_body; }
    void SetBody(Base::Value body) override { m_body = std::move(body); }

    /// A message has no text form; scripts have always seen the empty text here.
    std::string ToString() const override { return {}; }

private:
    std::string m_name;
    std::optional<std::string> m_type;
    Base::Value m_body;
};

} // namespace CorvaneEngine
