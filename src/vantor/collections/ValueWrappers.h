#pragma once

#include "base/Errors.h"
#include "base/TextFormat.h"
#include "base/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vantor
{

/// The framework's optional: an object that holds one value. No value is no object, so it travels as a shared
/// pointer, which may be empty.
template <class T>
class Nullable
{
public:
    explicit Nullable(T value) : value(std::move(value)) {}

    static std::shared_ptr<Nullable> From(T value) { return std::make_shared<Nullable>(std::move(value)); }
    static std::shared_ptr<Nullable> From(const std::optional<T>& value) { return value ? From(*value) : nullptr; }
    /// Reading none raises `InvalidStateError`.
    static T ValueOf(const std::shared_ptr<Nullable>& nullable)
    {
        if (!nullable)
            throw Base::InvalidStateError("The nullable holds no value");
        return nullable->value;
    }
    static std::optional<T> ToOptional(const std::shared_ptr<Nullable>& nullable)
    {
        return nullable ? std::optional<T>(nullable->value) : std::nullopt;
    }

    std::string ToString() const { return Base::Value(value).ToString(); }

    T value;
};

/// A shared box around one mutable value, passed between a routine and its starter.
template <class T>
class Ref
{
public:
    explicit Ref(T value = T()) : value(std::move(value)) {}
    operator T() const { return value; }

    T value;
};

/// How an asynchronous operation ended. Successful exactly when there is no error message; an error made through
/// `Error` never counts as success, even with an empty message.
class AsyncResult
{
public:
    explicit AsyncResult(std::optional<std::string> errorMessage = std::nullopt)
        : Successful(!errorMessage || errorMessage->empty()), ErrorMessage(std::move(errorMessage))
    {}

    static AsyncResult Success() { return AsyncResult(); }
    static AsyncResult Error(std::string message)
    {
        AsyncResult result(std::move(message));
        result.Successful = false;
        return result;
    }

    bool Successful;
    std::optional<std::string> ErrorMessage;
};

template <class T>
class TypedAsyncResult : public AsyncResult
{
public:
    explicit TypedAsyncResult(std::optional<std::string> errorMessage = std::nullopt, T result = T())
        : AsyncResult(std::move(errorMessage)), Result(std::move(result))
    {}

    static TypedAsyncResult Success(T result) { return TypedAsyncResult(std::nullopt, std::move(result)); }
    static TypedAsyncResult Error(std::string message)
    {
        TypedAsyncResult result(std::move(message));
        result.Successful = false;
        return result;
    }

    T Result;
};

using AsyncCallback = std::function<void(const AsyncResult&)>;
template <class T>
using TypedAsyncCallback = std::function<void(const TypedAsyncResult<T>&)>;

} // namespace Vantor
