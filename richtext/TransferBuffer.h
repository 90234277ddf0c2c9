#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <stdexcept>

namespace RichText {

// Raised when a transfer buffer cannot grow; the message is "Out of memory while expanding
// memory stream".
class MemoryStreamError : public std::runtime_error {
public:
    MemoryStreamError();
};

// The memory buffer that descriptions move through between the column, the pane and the
// viewer. Its capacity grows in steps of 131072 bytes (each request raised to the next
// multiple) and is freed when zero bytes are asked for. Requests beyond MaxCapacity (the
// largest memo value, 1 GiB) fail as an allocation that the system refuses does.
class TransferBuffer {
public:
    static constexpr std::size_t Step = 131072;
    static constexpr std::size_t MaxCapacity = std::size_t(1) << 30;

    TransferBuffer() = default;
    ~TransferBuffer();
    TransferBuffer(const TransferBuffer&) = delete;
    TransferBuffer& operator=(const TransferBuffer&) = delete;

    // Makes room for at least bytes bytes (keeping the content that fits); 0 frees the memory.
    void setCapacity(std::size_t bytes);
    std::size_t capacity() const { return m_capacity; }

    // Appends bytes, growing the capacity as needed.
    void write(QByteArrayView bytes);
    QByteArrayView data() const { return {m_data, static_cast<qsizetype>(m_size)}; }
    std::size_t size() const { return m_size; }

    // Empties the buffer and frees its memory.
    void clear() { setCapacity(0); }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace RichText
