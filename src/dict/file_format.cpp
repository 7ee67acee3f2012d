#include "dict/file_format.h"

#include <cstdint>
#include <cstring>
#include <iterator>

namespace tolm {

namespace {

// Each header word with its file offset: decoding and encoding both go through this one table.
struct HeaderWord {
    std::size_t offset;
    std::uint16_t DictHeader::*field;
};

constexpr HeaderWord header_words[] = {
    {index_count_offset, &DictHeader::index_count},
    {slot_count_offset, &DictHeader::slot_count},
    {unread_2_offset, &DictHeader::unread_2},
    {unread_3_offset, &DictHeader::unread_3},
    {unread_4_offset, &DictHeader::unread_4},
    {extra_suffix_count_offset, &DictHeader::extra_suffix_count},
    {unread_6_offset, &DictHeader::unread_6},
    {unread_7_offset, &DictHeader::unread_7},
    {unread_8_offset, &DictHeader::unread_8},
    {version_offset, &DictHeader::version},
};
static_assert(std::size(header_words) * 2 == header_size);

}  // namespace

std::uint16_t read_word(const Byte* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void write_word(Byte* bytes, std::uint16_t value) {
    bytes[0] = static_cast<Byte>(value & 0xFF);
    bytes[1] = static_cast<Byte>(value >> 8);
}

DictHeader decode_header(const Byte* bytes) {
    DictHeader header{};
    for (const HeaderWord& w : header_words) {
        header.*w.field = read_word(bytes + (w.offset - header_offset));
    }
    return header;
}

void encode_header(const DictHeader& header, Byte* bytes) {
    for (const HeaderWord& w : header_words) {
        write_word(bytes + (w.offset - header_offset), header.*w.field);
    }
}

IndexEntry decode_index_entry(const Byte* bytes) {
    return {read_word(bytes), read_word(bytes + 2)};
}

void encode_index_entry(const IndexEntry& entry, Byte* bytes) {
    write_word(bytes, entry.key);
    write_word(bytes + 2, entry.first_slot);
}

std::uint32_t key_index_offset(const DictHeader& header) {
    return static_cast<std::uint32_t>(key_index_base_offset +
                                      suffix_entry_size * header.extra_suffix_count);
}

std::uint32_t slot_area_offset(const DictHeader& header) {
    return key_index_offset(header) +
           static_cast<std::uint32_t>(index_entry_size * header.index_count);
}

namespace {

// The high bit of each byte of x that is code_first_group or more: a byte with its high bit set
// and 97 or more in its low seven bits. No sum carries into the next byte.
constexpr std::uint64_t code_bytes(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t high = 0x8080808080808080;
    static_assert(code_first_group == 0x80 + 97);
    return x & high & ((x & ~high) + ones * (0x80 - 97));
}

}  // namespace

std::int16_t code_start(const Byte* entry) {
    const std::int16_t size = entry_size(entry);
    // The content bytes of each slot, behind its header; eight at a time up to the one that
    // holds the first code, then that one byte by byte.
    for (std::size_t slot = 0; slot < max_entry_slots; ++slot) {
        const std::size_t begin = slot * slot_size + (slot == 0 ? 0 : slot_header_size);
        const std::size_t end = (slot + 1) * slot_size;
        if (begin >= static_cast<std::size_t>(size)) break;
        std::size_t i = begin;
        for (; i + 8 <= end; i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, entry + i, sizeof eight);
            if (code_bytes(eight) != 0) break;
        }
        for (; i < end; ++i) {
            if (entry[i] >= code_first_group) return static_cast<std::int16_t>(i);
        }
    }
    return 0;
}

}  // namespace tolm
