#pragma once

#include <cstddef>
#include <string_view>

// Bytes in one allocation that grows with realloc and is never filled ahead. A block of the
// command's stream or a removal file read from a pipe grows here by doubling, yet costs the
// memory of what it holds: the room beyond is not written, so its pages are not resident,
// and the C library moves a large allocation's pages instead of copying them (a string
// copies on growth, held old and new at once, and zeroes the room it resizes to). Growth
// from a pipe cost 204 MB for a 72 MB removal file in a string, 146 MB read from the file.
class ByteBuffer
{
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer &&other) noexcept;
    ByteBuffer &operator=(ByteBuffer &&other) noexcept;
    ByteBuffer(const ByteBuffer &) = delete;
    ByteBuffer &operator=(const ByteBuffer &) = delete;

    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    std::string_view view() const { return {m_data, m_size}; }
    operator std::string_view() const { return view(); }

    // Room for at least `bytes` more after the end, to be filled and then taken with grow().
    // Throws std::bad_alloc.
    char *room(std::size_t bytes);
    // The first `bytes` of the room are now part of the buffer.
    void grow(std::size_t bytes) { m_size += bytes; }

    void append(std::string_view bytes);
    void insert(std::size_t at, std::string_view bytes);
    void assign(std::string_view bytes);
    // Keeps the first `size` bytes; the room stays.
    void truncate(std::size_t size) { m_size = size; }
    // Gives the room back: the allocation is exactly the bytes held.
    void fit();
    // Gives everything back.
    void release();

private:
    void reserve(std::size_t capacity);

    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
