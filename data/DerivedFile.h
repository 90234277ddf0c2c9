#pragma once

#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class GuardedMapping;

// A file of derived data: a key that says what it was derived from, and numbered sections of
// bytes. It is read mapped into memory, so that what is read from it is shared with the system's
// file cache rather than copied onto the heap, and only the pages that a search reads are read.
// The mapping survives the file being cut short under it (GuardedMapping).
//
// Opening a file checks its header alone: what the sections hold is taken as it is, since
// checking it would read the whole file for every lookup. The writer checks its file before it
// puts it in place (holds()), so a file that the program wrote holds what it meant to; a file
// damaged or forged afterwards gives wrong rows, never more: whoever reads the arrays keeps every
// number read from them within them.
//
// The layout, in the machine's byte order: a fixed header (magic, format version, section count,
// key size), the key, a table of sections (number, four bytes of padding, offset, size) and a
// checksum of all that; then the sections, each at an offset that is a multiple of eight. A file
// that is not laid out so, or that was made for another key, counts as absent.
class DerivedFile {
public:
    // A section to write: its bytes are its pieces one after another.
    struct Section {
        std::uint32_t id;
        std::vector<std::string_view> pieces;
    };

    // Writes the file to `out`. False when it could not be written.
    static bool write(QIODevice& out, const QByteArray& key, const std::vector<Section>& sections);

    // The open regular file when it is whole and made for this key; nothing otherwise. The file
    // may be closed afterwards.
    static std::shared_ptr<const DerivedFile> open(int fd, const QByteArray& key);

    ~DerivedFile();
    DerivedFile(const DerivedFile&) = delete;
    DerivedFile& operator=(const DerivedFile&) = delete;

    // The bytes of a section as the file holds them; nothing when the file has no such section or
    // was found cut short. Valid as long as this file.
    std::optional<std::string_view> section(std::uint32_t id) const;
    // Whether the file holds exactly these sections, byte for byte: the writer's check of what it
    // wrote, before the file is put where readers find it.
    bool holds(const std::vector<Section>& sections) const;

    // A section as an array of T; nothing when it is missing or not a whole number of them.
    // Sections begin at multiples of eight in a mapped file, so the array is aligned.
    template <typename T>
    std::optional<std::span<const T>> array(std::uint32_t id) const
    {
        const std::optional<std::string_view> bytes = section(id);
        if (!bytes || bytes->size() % sizeof(T) != 0)
            return std::nullopt;
        return std::span<const T>(reinterpret_cast<const T*>(bytes->data()),
                                  bytes->size() / sizeof(T));
    }

    // The bytes of an array, to write as a section or a piece of one.
    template <typename T>
    static std::string_view bytesOf(std::span<const T> values)
    {
        return std::string_view(reinterpret_cast<const char*>(values.data()), values.size_bytes());
    }

    // Whether an array read from a file has the shape of a table of where `pieces` pieces of a
    // text of `size` units begin, followed by its end: one more entry than pieces, the first zero
    // and the last the end. What lies between is not looked at: pieceOf() keeps it in bounds.
    static bool startsFit(std::span<const std::uint32_t> starts, std::size_t pieces,
                          std::size_t size);
    // Where the piece `index` of a text of `size` units begins and ends by such a table, which has
    // more than index + 1 entries: within the text whatever the table holds.
    static std::pair<std::size_t, std::size_t> pieceOf(std::span<const std::uint32_t> starts,
                                                       std::size_t index, std::size_t size);

    // Gives the pages of bytes of this file back to the system's file cache: they no longer count
    // in the process's memory, and are mapped again, from the file cache, when next read.
    void release(std::string_view bytes) const;

    // The bytes of the file: what it costs on disk.
    std::size_t size() const;
    // Whether the file was found cut short under its mapping: what was read from it may be
    // zeros, and what was derived from it is to be derived anew.
    bool isDamaged() const;

private:
    explicit DerivedFile(std::unique_ptr<GuardedMapping> mapping);

    struct Entry {
        std::uint32_t id;
        std::uint64_t offset;
        std::uint64_t size;
    };

    std::unique_ptr<GuardedMapping> m_mapping;
    std::vector<Entry> m_entries;
};
