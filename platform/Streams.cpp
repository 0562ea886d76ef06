// Byte streams over memory and over disc files.
#include "Classes.h"

#include "Files.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

std::int64_t TStream::Size()
{
    std::int64_t pos = Position();
    std::int64_t size = Seek(0, TSeekOrigin::End);
    Seek(pos, TSeekOrigin::Beginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    std::int64_t available = static_cast<std::int64_t>(Bytes.size()) - Pos;
    std::int64_t n = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(available, 0));
    if (n > 0) std::memcpy(buffer, Bytes.data() + Pos, std::size_t(n));
    Pos += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0) return 0;
    std::size_t end = std::size_t(Pos + count);
    if (end > Bytes.size()) Bytes.resize(end);
    std::memcpy(Bytes.data() + Pos, buffer, std::size_t(count));
    Pos += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = origin == TSeekOrigin::Beginning ? 0
                      : origin == TSeekOrigin::Current   ? Pos
                                                         : static_cast<std::int64_t>(Bytes.size());
    Pos = std::max<std::int64_t>(0, base + offset);
    return Pos;
}

void TMemoryStream::LoadFromFile(std::string_view fileName)
{
    Bytes = ReadFileBytes(fileName);
    Pos = 0;
}

struct TFileStream::Impl {
    std::ifstream In;
    std::int64_t Size = 0;
};

TFileStream::TFileStream(std::string_view fileName) : File(std::make_unique<Impl>())
{
    std::optional<std::string> path = ResolveDiscPath(fileName);
    if (path && FileExists(fileName)) File->In.open(*path, std::ios::binary);
    if (!path || !File->In.is_open()) throw EFOpenError(SFOpenError(fileName));
    File->In.seekg(0, std::ios::end);
    File->Size = static_cast<std::int64_t>(File->In.tellg());
    File->In.seekg(0, std::ios::beg);
}

TFileStream::~TFileStream() = default;

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0) return 0;
    File->In.clear();
    File->In.read(static_cast<char*>(buffer), count);
    return static_cast<std::int64_t>(File->In.gcount());
}

std::int64_t TFileStream::Write(const void*, std::int64_t)
{
    throw EStreamError("Stream write error");
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    File->In.clear();
    std::int64_t base = origin == TSeekOrigin::Beginning ? 0
                      : origin == TSeekOrigin::Current   ? static_cast<std::int64_t>(File->In.tellg())
                                                         : File->Size;
    std::int64_t pos = std::max<std::int64_t>(0, base + offset);
    File->In.seekg(pos);
    return pos;
}

std::vector<std::uint8_t> ReadFileBytes(std::string_view fileName)
{
    TFileStream stream(fileName);
    std::int64_t size = stream.Size();
    std::vector<std::uint8_t> bytes(std::size_t(std::max<std::int64_t>(size, 0)));
    std::int64_t got = stream.Read(bytes.data(), size);
    bytes.resize(std::size_t(std::max<std::int64_t>(got, 0)));
    return bytes;
}
