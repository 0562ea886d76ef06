// Byte streams over memory and over disc files.
#include "Classes.h"

#include "Files.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// Measures by seeking to the end and then back, so it needs a Seek that returns the new position;
// the caller's position is unchanged afterwards.
std::int64_t TStream::Size()
{
    std::int64_t pos = Position();
    std::int64_t size = Seek(0, TSeekOrigin::End);
    Seek(pos, TSeekOrigin::Beginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    // Read may return fewer bytes than asked; here a short count raises EReadError. A count of
    // zero or less reads nothing.
    if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    // Negative when Seek has gone past the end, hence the clamp to zero. With 10 bytes, Pos 8 and
    // count 5, available is 2, so 2 bytes are copied and Pos becomes 10.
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
    // Grows only when the write passes the end; a gap left by Seek is filled with zeros. With 4
    // bytes, Pos 6 and count 2, the size becomes 8 and bytes 4 and 5 are zero.
    if (end > Bytes.size()) Bytes.resize(end);
    std::memcpy(Bytes.data() + Pos, buffer, std::size_t(count));
    Pos += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = origin == TSeekOrigin::Beginning ? 0
                        : origin == TSeekOrigin::Current ? Pos
                                                         : static_cast<std::int64_t>(Bytes.size());
    Pos = std::max<std::int64_t>(0, base + offset);
    return Pos;
}

void TMemoryStream::LoadFromFile(std::string_view fileName)
{
    // If the read throws, the old contents and position remain.
    Bytes = ReadFileBytes(fileName);
    Pos = 0;
}

// A disc file read through its descriptor at a position of its own: a
// stream costs one open, one status query and the reads it is asked for.
struct TFileStream::Impl {
    int Fd = -1;
    std::int64_t Size = 0;
    std::int64_t Pos = 0;
    ~Impl()
    {
        // Also runs when the constructor throws, since File is already built by then.
        if (Fd >= 0) ::close(Fd);
    }
};

TFileStream::TFileStream(std::string_view fileName) : File(std::make_unique<Impl>())
{
    std::optional<std::string> path = ResolveDiscPath(fileName);
    if (path) File->Fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // A directory can be opened read-only too, so the file type is checked as well.
    if (File->Fd < 0 || ::fstat(File->Fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw EFOpenError(SFOpenError(fileName));
    File->Size = static_cast<std::int64_t>(status.st_size);
}

TFileStream::~TFileStream() = default;

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < count) {
        // Reads at an explicit offset, looping because one call may deliver only part; File->Pos
        // moves once, after the loop.
        ssize_t n = ::pread(File->Fd, out + done, static_cast<std::size_t>(count - done), File->Pos + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    File->Pos += done;
    return done;
}

std::int64_t TFileStream::Write(const void*, std::int64_t) { throw EStreamError("Stream write error"); }

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = origin == TSeekOrigin::Beginning ? 0 : origin == TSeekOrigin::Current ? File->Pos : File->Size;
    File->Pos = std::max<std::int64_t>(0, base + offset);
    return File->Pos;
}

std::vector<std::uint8_t> ReadFileBytes(std::string_view fileName)
{
    TFileStream stream(fileName);
    std::int64_t size = stream.Size();
    std::vector<std::uint8_t> bytes(std::size_t(std::max<std::int64_t>(size, 0)));
    std::int64_t got = stream.Read(bytes.data(), size);
    // Drops the unread tail if the file gave fewer bytes than its size promised.
    bytes.resize(std::size_t(std::max<std::int64_t>(got, 0)));
    return bytes;
}
