#pragma once

#include "base/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Runtime
{

/// Something loaded from a bundle or the built-in resources. Unloading it makes it read as none.
class Asset : public Base::Object
{
public:
    explicit Asset(std::string name) : m_name(std::move(name)) {}

    /// The file name without its suffix, as the engine names assets.
    const std::string& Name() const { return m_name; }
    /// Assets made at run time (materials, meshes) are named by whoever makes them.
    void SetName(std::string name) { m_name = std::move(name); }
    void Unload() { SetAlive(false); }

private:
    std::string m_name;
};

/// A ".txt", ".lua", ".bytes" (and ".json", ".xml") asset: its bytes, which need not be UTF-8.
class TextAsset : public Asset
{
public:
    TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), m_bytes(std::move(bytes)) {}

    const std::string& Text() const { return m_bytes; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// An asset of a kind that this runtime keeps only as bytes.
class RawAsset : public Asset
{
public:
    RawAsset(std::string name, std::string bytes) : Asset(std::move(name)), m_bytes(std::move(bytes)) {}
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// Makes the asset of a file, by the file's suffix. Kinds that later layers know (textures, clips, templates) register
/// their own maker; the text kinds are known from the start and anything else becomes a `RawAsset`.
class AssetKinds
{
public:
    using Maker = std::function<std::shared_ptr<Asset>(std::string name, std::string bytes)>;

    /// `suffix` with its point, lower case: ".png".
    static void Register(std::string suffix, Maker maker);
    static std::shared_ptr<Asset> Make(std::string_view fileName, std::string bytes);
};

/// "a/b/Icon.png" → "Icon"
std::string AssetName(std::string_view fileName);

} // namespace Runtime
