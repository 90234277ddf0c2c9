/*
 * Writes and reads the on-disk form of derived data. write() builds the whole header in memory
 * first (fixed fields, the key padded to eight, one entry per section with offsets computed in
 * advance, then a CRC-32 of all that), then streams each section in page-sized writes followed by
 * zero padding. open() maps a regular file through GuardedMapping and returns it only when the
 * magic, version, bounds, key, checksum and every entry's range agree; any mismatch returns null,
 * which callers treat as no file. section() and array() hand out views into the mapping that live
 * as long as the DerivedFile, and holds() compares a freshly written file with what was meant,
 * releasing pages as it goes.
 */
#include "data/DerivedFile.h"

#include "data/GuardedMapping.h"

#include <algorithm>
#include <cstring>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// The format's eight-byte tag at the start of every file; it is compared byte for byte, with no
// terminating zero.
constexpr char kMagic[8] = {'K', 'a', 'v', 'r', 'e', 'l', 'D', 'v'};
// Raised whenever the layout changes or what a reader may take on trust: a file of another version
// counts as absent.
constexpr std::uint32_t kFormatVersion = 2;
// Bounds that a header read from the file must keep; a larger one is not a file of ours.
constexpr std::uint64_t kMaxKeyBytes = 1 << 20;
constexpr std::uint32_t kMaxSections = 64;

// Sections are written a page at a time: the system's file cache then holds the file in pages
// rather than in large blocks, and a lookup that reads a few numbers maps a few pages of it, not
// megabytes, into the process.
constexpr std::size_t kWriteBytes = 4096;

// The writer's check of its file gives back what it has read every so many bytes.
constexpr std::size_t kReleaseBytes = std::size_t(4) << 20;

// Magic 8, version 4, section count 4, key size 8: the key starts at byte 24, a multiple of eight.
constexpr std::size_t kFixedBytes = 8 + 4 + 4 + 8;
// An entry is its id 4, padding 4, offset 8 and size 8, so each entry keeps its 64-bit fields
// aligned.
constexpr std::size_t kEntryBytes = 4 + 4 + 8 + 8;

std::size_t padded(std::size_t size)
{
    // Rounds up to a multiple of eight: 13 gives 16, 16 stays 16, 0 stays 0.
    return (size + 7) & ~std::size_t(7);
}

std::size_t headerBytes(std::size_t keySize, std::size_t sections)
{
    // Fixed part, padded key, entries and the four-byte checksum, padded to eight: a 5-byte key
    // with 2 sections gives 24 + 8 + 48 + 4 = 84, so 88, the first section's offset.
    return padded(kFixedBytes + padded(keySize) + sections * kEntryBytes + 4);
}

std::uint32_t checksum(std::string_view bytes)
{
    // crc32_z(0, nullptr, 0) yields zlib's initial CRC, and z_size_t lets the whole range go in
    // one call.
    return std::uint32_t(crc32_z(crc32_z(0, nullptr, 0),
                                 reinterpret_cast<const Bytef*>(bytes.data()),
                                 z_size_t(bytes.size())));
}

std::size_t sizeOf(const std::vector<std::string_view>& pieces)
{
    std::size_t size = 0;
    for (const std::string_view bytes : pieces)
        size += bytes.size();
    return size;
}

template <typename T>
void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T take(const char* at)
{
    T value;
    // memcpy reads the field whatever the alignment of its address.
    std::memcpy(&value, at, sizeof value);
    return value;
}

void padTo8(QByteArray& out)
{
    out.append(QByteArray(qsizetype(padded(std::size_t(out.size())) - std::size_t(out.size())), 0));
}

} // namespace

bool DerivedFile::write(QIODevice& out, const QByteArray& key, const std::vector<Section>& sections)
{
    QByteArray header;
    header.append(kMagic, sizeof kMagic);
    put(header, kFormatVersion);
    put(header, std::uint32_t(sections.size()));
    put(header, std::uint64_t(key.size()));
    header.append(key);
    // The key's padding puts the entry table at a multiple of eight, as headerBytes() counts it.
    padTo8(header);
    // Sections follow the header back to back, each padded to eight, so every offset is known
    // before any section byte is written.
    std::uint64_t offset = headerBytes(std::size_t(key.size()), sections.size());
    for (const Section& section : sections) {
        const std::size_t size = sizeOf(section.pieces);
        put(header, section.id);
        put(header, std::uint32_t(0));
        put(header, offset);
        put(header, std::uint64_t(size));
        offset += padded(size);
    }
    // The checksum covers everything before it, key padding included; open() recomputes it over
    // the same span.
    put(header, checksum(std::string_view(header.constData(), std::size_t(header.size()))));
    padTo8(header);

    // After the first failed write the later ones are skipped through `written`, and the result is
    // false.
    bool written = out.write(header) == header.size();
    static const char zeros[8] = {};
    for (const Section& section : sections) {
        for (const std::string_view bytes : section.pieces) {
            for (std::size_t at = 0; written && at < bytes.size(); at += kWriteBytes) {
                const std::string_view part = bytes.substr(at, kWriteBytes);
                written = out.write(part.data(), qint64(part.size())) == qint64(part.size());
            }
        }
        // Zeros up to the next multiple of eight, so the next section begins at the offset its
        // entry records.
        const auto padding = qint64(padded(sizeOf(section.pieces)) - sizeOf(section.pieces));
        written = written && out.write(zeros, padding) == padding;
    }
    return written;
}

std::shared_ptr<const DerivedFile> DerivedFile::open(int fd, const QByteArray& key)
{
    struct stat status;
    // An empty header is 32 bytes (24 + 4, padded); anything shorter cannot hold one, and this
    // size also makes the reads of the first 24 bytes below lie within the mapping.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        std::uint64_t(status.st_size) < headerBytes(0, 0))
        return nullptr;
    std::unique_ptr<GuardedMapping> mapping = GuardedMapping::map(fd, std::size_t(status.st_size));
    if (!mapping)
        return nullptr;
    // The DerivedFile owns the mapping from here, so each early return below unmaps it.
    std::shared_ptr<DerivedFile> file(new DerivedFile(std::move(mapping)));

    const char* bytes = file->m_mapping->data();
    const std::size_t size = file->m_mapping->size();
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
        take<std::uint32_t>(bytes + 8) != kFormatVersion)
        return nullptr;
    const auto count = take<std::uint32_t>(bytes + 12);
    const auto keySize = take<std::uint64_t>(bytes + 16);
    // The bounds are checked before the key and checksum are read, so that no number from the
    // header can lead a read past the mapping; the caps also keep count * kEntryBytes from
    // overflowing.
    if (count > kMaxSections || keySize > kMaxKeyBytes ||
        headerBytes(std::size_t(keySize), count) > size)
        return nullptr;
    // A file made for another key, even one of the same length, counts as absent.
    if (keySize != std::uint64_t(key.size()) ||
        std::memcmp(bytes + kFixedBytes, key.constData(), std::size_t(keySize)) != 0)
        return nullptr;
    const std::size_t entries = kFixedBytes + padded(std::size_t(keySize));
    // The checksum sits right after the entries, where write() put it.
    const std::size_t sum = entries + count * kEntryBytes;
    if (take<std::uint32_t>(bytes + sum) != checksum(std::string_view(bytes, sum)))
        return nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* at = bytes + entries + i * kEntryBytes;
        const Entry entry{take<std::uint32_t>(at), take<std::uint64_t>(at + 8),
                          take<std::uint64_t>(at + 16)};
        // The offset is checked first so that size - offset cannot wrap; the difference then
        // avoids overflow in offset + size.
        if (entry.offset % 8 != 0 || entry.offset > size || entry.size > size - entry.offset)
            return nullptr;
        file->m_entries.push_back(entry);
    }
    // The mapping may have been found cut short while the header was read.
    if (file->isDamaged())
        return nullptr;
    return file;
}

DerivedFile::DerivedFile(std::unique_ptr<GuardedMapping> mapping)
    : m_mapping(std::move(mapping))
{
}

DerivedFile::~DerivedFile() = default;

std::size_t DerivedFile::size() const
{
    return m_mapping->size();
}

bool DerivedFile::isDamaged() const
{
    return m_mapping->isDamaged();
}

std::optional<std::string_view> DerivedFile::section(std::uint32_t id) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [id](const Entry& entry) { return entry.id == id; });
    // With duplicate ids the first entry wins; a damaged file gives no section at all.
    if (found == m_entries.end() || isDamaged())
        return std::nullopt;
    return std::string_view(m_mapping->data() + found->offset, std::size_t(found->size));
}

bool DerivedFile::holds(const std::vector<Section>& sections) const
{
    if (sections.size() != m_entries.size())
        return false;
    for (const Section& expected : sections) {
        const std::optional<std::string_view> bytes = section(expected.id);
        if (!bytes || bytes->size() != sizeOf(expected.pieces))
            return false;
        // Read once: the pages read are given back as the comparison goes, so that the writer's
        // memory does not grow by the file's size.
        std::size_t at = 0;
        std::size_t released = 0;
        for (const std::string_view piece : expected.pieces) {
            if (bytes->substr(at, piece.size()) != piece)
                return false;
            at += piece.size();
            if (at - released >= kReleaseBytes) {
                // Each stretch of at least 4 MiB already compared is handed back before the next
                // is read.
                release(bytes->substr(released, at - released));
                released = at;
            }
        }
        // The remainder, shorter than kReleaseBytes, is released once the section is done.
        release(bytes->substr(released));
    }
    return !isDamaged();
}

bool DerivedFile::startsFit(std::span<const std::uint32_t> starts, std::size_t pieces,
                            std::size_t size)
{
    // The size test comes first, which ensures there is an entry before front() and back() are
    // read.
    return starts.size() == pieces + 1 && starts.front() == 0 && starts.back() == size;
}

std::pair<std::size_t, std::size_t> DerivedFile::pieceOf(std::span<const std::uint32_t> starts,
                                                         std::size_t index, std::size_t size)
{
    // Both ends are kept within the text and the end never falls below the start: starts {0, 9, 4}
    // with size 6 give piece 0 as [0, 6] and piece 1 as [6, 6].
    const std::size_t begin = std::min<std::size_t>(starts[index], size);
    return {begin, std::clamp<std::size_t>(starts[index + 1], begin, size)};
}

void DerivedFile::release(std::string_view bytes) const
{
    static const auto pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    // Only whole pages inside the bytes are dropped, the start rounded up and the end down: with
    // 4096-byte pages, 10000 bytes at 5000 give 8192 to 12288, one page.
    const std::uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (begin + bytes.size()) & ~(pageSize - 1);
    const auto mapped = reinterpret_cast<std::uintptr_t>(m_mapping->data());
    // Ranges outside this file's mapping, or holding no whole page, are left alone.
    if (first < end && begin >= mapped && begin + bytes.size() <= mapped + m_mapping->size())
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}
