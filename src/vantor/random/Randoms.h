#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

namespace Vantor
{

class IRandom
{
public:
    virtual ~IRandom() = default;
    virtual std::uint8_t NextByte() = 0;
    virtual std::int32_t NextInt() = 0;
    virtual std::int64_t NextLong() = 0;
    virtual float NextFloat() = 0;
    virtual double NextDouble() = 0;
    /// In [minInclusive, maxExclusive); `minInclusive` when the two are equal; a maximum below the minimum raises
    /// `ArgumentError`.
    virtual std::int32_t RandomRange(std::int32_t minInclusive, std::int32_t maxExclusive) = 0;
    virtual std::int64_t RandomRange(std::int64_t minInclusive, std::int64_t maxExclusive) = 0;
    virtual float RandomRange(float min, float max) = 0;
    virtual double RandomRange(double min, double max) = 0;
    virtual void RandomBytes(std::span<std::uint8_t> bytes) = 0;
};

/// Builds every kind of random value from a stream of random bytes, little-endian.
class BaseRandom : public IRandom
{
public:
    std::uint8_t NextByte() override = 0;
    std::int32_t NextInt() override;
    std::int64_t NextLong() final;
    /// Can give exactly 1 when the largest draws round up.
    float NextFloat() override;
    double NextDouble() override;
    std::int32_t RandomRange(std::int32_t minInclusive, std::int32_t maxExclusive) final;
    std::int64_t RandomRange(std::int64_t minInclusive, std::int64_t maxExclusive) final;
    float RandomRange(float min, float max) final;
    double RandomRange(double min, double max) final;
    void RandomBytes(std::span<std::uint8_t> bytes) final;
};

/// Replays bytes given in advance, over and over; floats and doubles are the bits of the replayed integers, so that
/// scripted values come back exactly.
class NotRandom : public BaseRandom
{
public:
    /// An empty list raises `ArgumentError` "Byte list cannot be empty", here and in every `SetNext...`.
    explicit NotRandom(std::vector<std::uint8_t> bytes);

    std::uint8_t NextByte() override;
    float NextFloat() override;
    double NextDouble() override;

    void SetNextBytes(std::vector<std::uint8_t> bytes);
    void SetNextInts(const std::vector<std::int32_t>& values) { SetNextValues(values); }
    void SetNextFloats(const std::vector<float>& values) { SetNextValues(values); }
    void SetNextDoubles(const std::vector<double>& values) { SetNextValues(values); }

    std::vector<std::uint8_t> ResultBytes;
    std::int32_t ResultIndex = 0;

private:
    template <class T>
    void SetNextValues(const std::vector<T>& values)
    {
        std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
        // The machines we build for are little-endian, the order of the scripted bytes.
        if (!values.empty())
            std::memcpy(bytes.data(), values.data(), bytes.size());
        SetNextBytes(std::move(bytes));
    }
};

/// A seeded pseudo-random generator whose `Next` gives 0 to 2147483646. Without a seed it takes one from the engine's
/// generator, so that a seeded run replays.
class SystemRandom : public BaseRandom
{
public:
    SystemRandom();
    explicit SystemRandom(std::int32_t seed);

    std::uint8_t NextByte() override { return static_cast<std::uint8_t>(Next() & 0xFF); }
    std::int32_t NextInt() override { return Next(); }
    float NextFloat() override { return static_cast<float>(NextDouble()); }
    double NextDouble() override;

private:
    std::int32_t Next();

    std::mt19937 m_generator;
};

/// Draws from the engine's global generator.
class EngineRandom : public BaseRandom
{
public:
    std::uint8_t NextByte() override;
    /// In [0, 1], both ends included.
    float NextFloat() override;
};

} // namespace Vantor
