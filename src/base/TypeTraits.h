#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

/// The tests on types that the conversions of values, JSON fields, saves and Lua arguments share.
namespace Base::Detail
{

template <class T>
struct IsOptional : std::false_type
{};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type
{};

template <class T>
struct IsSharedPointer : std::false_type
{};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type
{};

template <class T>
struct IsVector : std::false_type
{};
template <class T, class Allocator>
struct IsVector<std::vector<T, Allocator>> : std::true_type
{};

/// A number as values carry it: neither a truth value nor a character.
template <class T>
concept Number = std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

} // namespace Base::Detail
