#include "bytebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

ByteBuffer::~ByteBuffer()
{
    std::free(m_data);
}

ByteBuffer::ByteBuffer(ByteBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{
}

ByteBuffer &ByteBuffer::operator=(ByteBuffer &&other) noexcept
{
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

char *ByteBuffer::room(std::size_t bytes)
{
    if (m_capacity - m_size < bytes)
        reserve(std::max(m_size + bytes, 2 * m_capacity));
    return m_data + m_size;
}

void ByteBuffer::append(std::string_view bytes)
{
    if (bytes.empty())
        return;
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    grow(bytes.size());
}

void ByteBuffer::insert(std::size_t at, std::string_view bytes)
{
    if (bytes.empty())
        return;
    room(bytes.size());
    std::memmove(m_data + at + bytes.size(), m_data + at, m_size - at);
    std::memcpy(m_data + at, bytes.data(), bytes.size());
    grow(bytes.size());
}

void ByteBuffer::assign(std::string_view bytes)
{
    m_size = 0;
    append(bytes);
}

void ByteBuffer::fit()
{
    if (m_size == 0)
        release();
    else if (m_size < m_capacity)
        reserve(m_size);
}

void ByteBuffer::release()
{
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

void ByteBuffer::reserve(std::size_t capacity)
{
    void *grown = std::realloc(m_data, capacity);
    if (!grown)
        throw std::bad_alloc();
    m_data = static_cast<char *>(grown);
    m_capacity = capacity;
}
