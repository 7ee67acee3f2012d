#include "host/shell_screen.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace tolm {

namespace {

int on_termprop(VTermProp prop, VTermValue* value, void* user) {
    ShellScreen& model = *static_cast<ShellScreen*>(user);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            model.cursor_visible = value->boolean != 0;
            break;
        case VTERM_PROP_CURSORSHAPE:
            model.cursor_shape = value->number;
            model.cursor_shape_set = true;
            break;
        case VTERM_PROP_CURSORBLINK:
            model.cursor_blink = value->boolean != 0;
            model.cursor_shape_set = true;
            break;
        default:
            break;
    }
    return 1;
}

void add_damage(ShellScreen& model, int top, int bottom) {
    if (top >= bottom) return;
    if (model.damage_top == model.damage_bottom) {
        model.damage_top = top;
        model.damage_bottom = bottom;
        return;
    }
    if (top < model.damage_top) model.damage_top = top;
    if (bottom > model.damage_bottom) model.damage_bottom = bottom;
}

// Moved cells come as damage too (there is no moverect callback).
int on_damage(VTermRect rect, void* user) {
    ShellScreen& model = *static_cast<ShellScreen*>(user);
    add_damage(model, rect.start_row, rect.end_row);
    return 1;
}

const VTermScreenCallbacks callbacks = {
    on_damage, nullptr, nullptr, on_termprop, nullptr, nullptr, nullptr, nullptr,
};

// Replies to queries are dropped, but for the model's own questions.
void take_reply(const char* bytes, std::size_t count, void* user) {
    ShellScreen& model = *static_cast<ShellScreen*>(user);
    if (!model.asking) return;
    const std::size_t room = sizeof model.reply - model.reply_length;
    if (count > room) count = room;
    std::memcpy(model.reply + model.reply_length, bytes, count);
    model.reply_length += count;
}

void write_to_model(ShellScreen& model, const char* bytes, std::size_t count) {
    if (count > 0) vterm_input_write(model.vterm, bytes, count);
}

void write_text_to_model(ShellScreen& model, const char* text) {
    write_to_model(model, text, std::strlen(text));
}

// Asks libvterm a question (a status string request) and compares its reply.
bool model_answers(ShellScreen& model, const char* question, const char* answer) {
    model.asking = true;
    model.reply_length = 0;
    write_text_to_model(model, question);
    model.asking = false;
    return model.reply_length == std::strlen(answer) &&
           std::memcmp(model.reply, answer, model.reply_length) == 0;
}

// True when the scrolling region is the whole screen: no top and bottom margins, and left and
// right margins (if on at all) at the edges.
bool scrolls_as_a_whole(ShellScreen& model) {
    char answer[48];
    std::snprintf(answer, sizeof answer, "\x1bP1$r1;%dr\x1b\\", model.rows);
    if (!model_answers(model, "\x1bP$qr\x1b\\", answer)) return false;
    std::snprintf(answer, sizeof answer, "\x1bP1$r1;%ds\x1b\\", model.columns);
    return model_answers(model, "\x1bP$qs\x1b\\", answer);
}

constexpr std::size_t no_position = static_cast<std::size_t>(-1);

// A run of plain lines in the output being fed, and what is needed to pass over its middle.
struct PlainRun {
    bool active;
    std::size_t start;
    std::size_t first_line_feed;
    std::size_t line_feeds;
    // The positions of the last rows + 1 line feeds, oldest first from ring_start, and of the
    // last character written before each.
    std::vector<std::size_t> recent_line_feeds;
    std::vector<std::size_t> recent_characters;
    std::size_t ring_start;
    // The last character written in the run (no_position before the first), and its length.
    std::size_t last_character;
    std::size_t last_character_length;
    // A sequence begun inside the run that may turn out to be a colour change.
    std::size_t open_sequence;
    // Colour changes in the run, as [start, end) spans.
    std::vector<std::pair<std::size_t, std::size_t>> renditions;
};

void start_run(PlainRun& run, std::size_t start) {
    run.active = true;
    run.start = start;
    run.first_line_feed = no_position;
    run.line_feeds = 0;
    run.ring_start = 0;
    run.last_character = no_position;
    run.last_character_length = 0;
    run.open_sequence = no_position;
    run.renditions.clear();
}

void note_line_feed(PlainRun& run, std::size_t position) {
    if (run.line_feeds == 0) run.first_line_feed = position;
    std::size_t at = run.line_feeds;
    if (run.line_feeds >= run.recent_line_feeds.size()) {
        at = run.ring_start;
        if (++run.ring_start == run.recent_line_feeds.size()) run.ring_start = 0;
    }
    run.recent_line_feeds[at] = position;
    run.recent_characters[at] = run.last_character;
    ++run.line_feeds;
}

// Text is whole UTF-8 characters once guarded: a byte that is no continuation begins one.
void note_text_byte(PlainRun& run, std::size_t position, unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F) return;
    if ((byte & 0xC0) != 0x80) {
        run.last_character = position;
        run.last_character_length = 0;
    }
    ++run.last_character_length;
}

// Bytes that leave plain text as it is, as frame_model_byte tells.
struct PlainByteTable {
    bool plain[256];
};

constexpr PlainByteTable make_plain_byte_table() {
    PlainByteTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        table.plain[byte] = (byte >= 0x20 && byte != 0x7F) || byte == '\r' || byte == '\n' ||
                            byte == '\t' || byte == '\b' || byte == '\a';
    }
    return table;
}

constexpr PlainByteTable plain_byte_table = make_plain_byte_table();

// Takes the plain bytes of a run from start on into it at once; returns where they end.
std::size_t plain_run_stretch(PlainRun& run, const char* bytes, std::size_t start,
                              std::size_t count) {
    std::size_t i = start;
    while (i < count) {
        if (count - i >= 8 && printable_ascii_word(bytes + i)) {
            // Eight characters of one byte each, the last of them the last character.
            i += 8;
            run.last_character = i - 1;
            run.last_character_length = 1;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!plain_byte_table.plain[byte]) break;
        note_text_byte(run, i, byte);
        if (byte == '\n') note_line_feed(run, i);
        ++i;
    }
    return i;
}

// The length of the UTF-8 character that begins at bytes.
std::size_t character_length(const char* bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The run ended before end: feeds it, passing over the lines that will scroll off again when
// that can be done exactly. fed is where the bytes not yet given to libvterm start.
void finish_run(ShellScreen& model, PlainRun& run, const char* bytes, std::size_t end,
                std::size_t& fed) {
    run.active = false;
    const auto rows = static_cast<std::size_t>(model.rows);
    // The first line is fed as it is (it ends whatever came before), then at least rows lines
    // bring the cursor to the last row, and rows lines after the cut scroll everything before.
    if (run.line_feeds < 2 * rows + 1) return;
    const std::size_t cut_line_feed = run.recent_line_feeds[run.ring_start];
    if (bytes[cut_line_feed - 1] != '\r' || cut_line_feed >= end) return;
    const std::size_t pass_from = run.first_line_feed + 1;
    const std::size_t cut = cut_line_feed + 1;
    write_to_model(model, bytes + fed, pass_from - fed);
    fed = pass_from;
    if (!scrolls_as_a_whole(model)) return;
    // The last character before the cut is written first, where the clearing removes it: a
    // repeat request after the cut repeats it.
    const std::size_t last = run.recent_characters[run.ring_start];
    if (last != no_position && last >= pass_from) {
        write_to_model(model, bytes + last, character_length(bytes + last));
    }
    char move[48];
    std::snprintf(move, sizeof move, "\x1b[2J\x1b[%d;1H", model.rows);
    write_text_to_model(model, move);
    for (const auto& [start, stop] : run.renditions) {
        if (start >= pass_from && stop <= cut) write_to_model(model, bytes + start, stop - start);
    }
    model.passed_over += cut - pass_from;
    fed = cut;
}

}  // namespace

bool open_shell_screen(ShellScreen& model, int rows, int columns) {
    model = ShellScreen{};
    if (columns < model_min_columns) columns = model_min_columns;
    model.vterm = vterm_new(rows, columns);
    if (model.vterm == nullptr) return false;
    model.rows = rows;
    model.columns = columns;
    vterm_set_utf8(model.vterm, 1);
    vterm_output_set_callback(model.vterm, take_reply, &model);
    model.state = vterm_obtain_state(model.vterm);
    model.screen = vterm_obtain_screen(model.vterm);
    vterm_screen_enable_altscreen(model.screen, 1);
    vterm_screen_set_damage_merge(model.screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_reset(model.screen, 1);
    // The reset reports libvterm's own defaults; only what the shell asks for counts.
    model.cursor_visible = true;
    model.cursor_shape_set = false;
    model.cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;
    model.cursor_blink = true;
    vterm_screen_set_callbacks(model.screen, &callbacks, &model);
    return true;
}

void close_shell_screen(ShellScreen& model) {
    if (model.vterm != nullptr) vterm_free(model.vterm);
    model.vterm = nullptr;
    model.screen = nullptr;
    model.state = nullptr;
}

void feed_shell_screen(ShellScreen& model, const char* output, std::size_t output_count) {
    model.guarded.resize(model_guard_room(output_count));
    const char* bytes = model.guarded.data();
    const std::size_t count =
        guard_model_bytes(model.guard, output, output_count, model.guarded.data());
    PlainRun run{};
    run.recent_line_feeds.resize(static_cast<std::size_t>(model.rows) + 1);
    run.recent_characters.resize(run.recent_line_feeds.size());
    std::size_t fed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (run.active && run.open_sequence == no_position &&
            model.framing.state == FramingState::ground) {
            i = plain_run_stretch(run, bytes, i, count);
            if (i == count) break;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const ByteKind kind = frame_model_byte(model.framing, byte);
        if (!run.active) {
            if (kind != ByteKind::plain) continue;
            start_run(run, i);
        } else if (run.open_sequence != no_position) {
            // A control inside the sequence acts at once: the sequence is no mere colour change.
            if (byte < 0x20 && byte != 0x1B) {
                finish_run(model, run, bytes, run.open_sequence, fed);
            } else if (kind == ByteKind::rendition_end) {
                run.renditions.emplace_back(run.open_sequence, i + 1);
                run.open_sequence = no_position;
            } else if (model.framing.state == FramingState::ground) {
                finish_run(model, run, bytes, run.open_sequence, fed);
            }
            continue;
        } else if (kind != ByteKind::plain) {
            if (model.framing.state == FramingState::escape && byte == 0x1B) {
                run.open_sequence = i;
            } else {
                finish_run(model, run, bytes, i, fed);
            }
            continue;
        }
        note_text_byte(run, i, byte);
        if (byte == '\n') note_line_feed(run, i);
    }
    if (run.active) {
        finish_run(model, run, bytes, run.open_sequence != no_position ? run.open_sequence : count,
                   fed);
    }
    write_to_model(model, bytes + fed, count - fed);
}

void resize_shell_screen(ShellScreen& model, int rows, int columns) {
    if (columns < model_min_columns) columns = model_min_columns;
    if (rows == model.rows && columns == model.columns) return;
    vterm_set_size(model.vterm, rows, columns);
    add_damage(model, 0, rows > model.rows ? rows : model.rows);
    model.rows = rows;
    model.columns = columns;
}

void take_shell_damage(ShellScreen& model, int& first_row, int& end_row) {
    vterm_screen_flush_damage(model.screen);
    first_row = model.damage_top;
    end_row = model.damage_bottom;
    model.damage_top = 0;
    model.damage_bottom = 0;
}

VTermScreenCell shell_cell(const ShellScreen& model, int row, int column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(model.screen, VTermPos{row, column}, &cell);
    return cell;
}

VTermPos shell_cursor(const ShellScreen& model) {
    VTermPos position{};
    vterm_state_get_cursorpos(model.state, &position);
    return position;
}

}  // namespace tolm
