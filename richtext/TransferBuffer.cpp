/*
 * Provides a growable malloc block that setCapacity resizes in Step multiples through realloc.
 * write checks the size limit before growing, and a failed growth throws MemoryStreamError with
 * the old content kept.
 */
#include "richtext/TransferBuffer.h"

#include <cstdlib>
#include <cstring>

namespace RichText {

MemoryStreamError::MemoryStreamError()
    : std::runtime_error("Out of memory while expanding memory stream")
{
}

TransferBuffer::~TransferBuffer()
{
    std::free(m_data);
}

void TransferBuffer::setCapacity(std::size_t bytes)
{
    if (bytes == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
        return;
    }
    if (bytes > MaxCapacity)
        throw MemoryStreamError();
    // 1 byte rounds to 131072 and 131073 to 262144. MaxCapacity is a multiple of Step, so the
    // rounding never passes it.
    const std::size_t capacity = (bytes + Step - 1) / Step * Step;
    if (capacity == m_capacity)
        return;
    void* grown = std::realloc(m_data, capacity);
    // A failed realloc leaves the old block and its size in place.
    if (grown == nullptr)
        throw MemoryStreamError();
    m_data = static_cast<char*>(grown);
    m_capacity = capacity;
    // Shrinking drops the bytes beyond the new capacity.
    if (m_size > m_capacity)
        m_size = m_capacity;
}

void TransferBuffer::write(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const auto length = static_cast<std::size_t>(bytes.size());
    // The check is written as a subtraction so that m_size + length cannot overflow.
    if (length > MaxCapacity - m_size)
        throw MemoryStreamError();
    if (m_size + length > m_capacity)
        setCapacity(m_size + length);
    std::memcpy(m_data + m_size, bytes.data(), length);
    m_size += length;
}

} // namespace RichText
