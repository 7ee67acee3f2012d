#include "host/shell_screen.h"

#include <cstdio>
#include <cstring>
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

// A run of plain lines in what the guard lets through: text, CR, LF, TAB, BS, BEL and colour
// changes (whose spans are kept in the model's renditions).
struct PlainRun {
    bool active;
    std::size_t start;
    // A sequence begun inside the run that may turn out to be a colour change.
    std::size_t open_sequence;
};

void start_run(ShellScreen& model, PlainRun& run, std::size_t start) {
    run.active = true;
    run.start = start;
    run.open_sequence = no_position;
    model.renditions.clear();
}

// The position of the count-th line feed back from end in [start, end), or no_position when
// there are fewer.
std::size_t line_feed_back(const char* bytes, std::size_t start, std::size_t end,
                           std::size_t count) {
    std::size_t at = end;
    for (std::size_t found = 0; found < count; ++found) {
        const void* line_feed = memrchr(bytes + start, '\n', at - start);
        if (line_feed == nullptr) return no_position;
        at = static_cast<std::size_t>(static_cast<const char*>(line_feed) - bytes);
    }
    return at;
}

// Whether [start, end) holds at least count line feeds.
bool holds_line_feeds(const char* bytes, std::size_t start, std::size_t end, std::size_t count) {
    std::size_t at = start;
    for (std::size_t found = 0; found < count; ++found) {
        const void* line_feed = std::memchr(bytes + at, '\n', end - at);
        if (line_feed == nullptr) return false;
        at = static_cast<std::size_t>(static_cast<const char*>(line_feed) - bytes) + 1;
    }
    return true;
}

// Where the last character of text in the run's [start, end) begins (colour changes and
// controls are no text), or no_position when there is none. Text is whole UTF-8 characters once
// guarded: a byte that is no continuation begins one.
std::size_t last_character(const ShellScreen& model, const char* bytes, std::size_t start,
                           std::size_t end) {
    std::size_t span = model.renditions.size();
    while (span > 0 && model.renditions[span - 1].start >= end) --span;
    std::size_t at = end;
    while (at > start) {
        if (span > 0 && model.renditions[span - 1].stop == at) {
            at = model.renditions[--span].start;
            continue;
        }
        --at;
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x20 || byte == 0x7F) continue;
        while (at > start && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80) --at;
        return at;
    }
    return no_position;
}

// The length of the UTF-8 character that begins at bytes.
std::size_t character_length(const char* bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Whether a colour change sets the whole pen anew: its first parameter is 0 or missing, which
// resets the pen before the rest takes effect, so that no earlier colour change shows through.
bool resets_pen(const char* bytes, const ModelSpan& change) {
    std::size_t at = change.start + 2;  // past Esc [
    while (at < change.stop && bytes[at] == '0') ++at;
    return at < change.stop && (bytes[at] == ';' || bytes[at] == 'm');
}

// Feeds the colour changes of the run in [start, end): those from the last that resets the pen.
void replay_renditions(ShellScreen& model, const char* bytes, std::size_t start, std::size_t end) {
    std::size_t first = model.renditions.size();
    std::size_t last = first;
    while (last > 0 && model.renditions[last - 1].start >= end) --last;
    first = last;
    while (first > 0 && model.renditions[first - 1].start >= start) {
        --first;
        if (resets_pen(bytes, model.renditions[first])) break;
    }
    for (std::size_t span = first; span < last; ++span) {
        const ModelSpan& change = model.renditions[span];
        write_to_model(model, bytes + change.start, change.stop - change.start);
    }
}

// Whether lines written from the start of a line up to end stay in their rows: no TAB (its stop
// may be anywhere), no more than columns characters from a CR (a byte at most one each), and
// every LF after a CR. A line feed alone keeps the cursor's column, and on the last row its row
// too, where libvterm joins a combining character to the cell last written: written from the
// top, the row would differ.
bool stays_in_its_rows(const char* bytes, std::size_t start, std::size_t end, int columns) {
    int column = 0;
    for (std::size_t at = start; at < end; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == '\t' || (byte == '\n' && bytes[at - 1] != '\r')) return false;
        if (byte == '\r') {
            column = 0;
        } else if (byte >= 0x20 && ++column > columns) {
            return false;
        }
    }
    return true;
}

// Passes over the run's [pass_from, cut_line_feed] and writes the lines from there to end from
// the top row down, erasing each row as it is reached, as scrolling it in would have done with
// the pen of the moment.
void write_from_top(ShellScreen& model, const char* bytes, std::size_t pass_from,
                    std::size_t cut_line_feed, std::size_t end) {
    const std::size_t last = last_character(model, bytes, pass_from, cut_line_feed);
    if (last != no_position) write_to_model(model, bytes + last, character_length(bytes + last));
    replay_renditions(model, bytes, pass_from, cut_line_feed);
    write_text_to_model(model, "\x1b[2J\x1b[H");
    std::size_t line = cut_line_feed + 1;
    for (;;) {
        const void* line_feed = std::memchr(bytes + line, '\n', end - line);
        if (line_feed == nullptr) break;
        const auto next = static_cast<std::size_t>(static_cast<const char*>(line_feed) - bytes) + 1;
        write_to_model(model, bytes + line, next - line);
        write_text_to_model(model, "\x1b[2K");
        line = next;
    }
    write_to_model(model, bytes + line, end - line);
}

// The run ended before end: feeds it, passing over the lines that will scroll off again when
// that can be done exactly. fed is where the bytes not yet given to libvterm start.
void finish_run(ShellScreen& model, PlainRun& run, const char* bytes, std::size_t end,
                std::size_t& fed) {
    run.active = false;
    const auto rows = static_cast<std::size_t>(model.rows);
    // The first line is fed as it is (it ends whatever came before), then at least rows lines
    // bring the cursor to the last row, and rows lines after the cut scroll everything before.
    const void* first_line_feed = std::memchr(bytes + run.start, '\n', end - run.start);
    if (first_line_feed == nullptr) return;
    const std::size_t pass_from =
        static_cast<std::size_t>(static_cast<const char*>(first_line_feed) - bytes) + 1;
    const std::size_t cut_line_feed = line_feed_back(bytes, pass_from, end, rows + 1);
    if (cut_line_feed == no_position || bytes[cut_line_feed - 1] != '\r' ||
        !holds_line_feeds(bytes, pass_from, cut_line_feed, rows - 1)) {
        return;
    }
    const std::size_t cut = cut_line_feed + 1;
    write_to_model(model, bytes + fed, pass_from - fed);
    fed = pass_from;
    if (!scrolls_as_a_whole(model)) return;
    // One line later the cursor is on the last row in any case; when the lines after that cannot
    // wrap, they are written from the top row down without scrolling the screen.
    const auto top_line_feed = static_cast<std::size_t>(
        static_cast<const char*>(std::memchr(bytes + cut, '\n', end - cut)) - bytes);
    if (bytes[top_line_feed - 1] == '\r' &&
        stays_in_its_rows(bytes, top_line_feed + 1, end, model.columns)) {
        write_from_top(model, bytes, pass_from, top_line_feed, end);
        model.passed_over += top_line_feed + 1 - pass_from;
        fed = end;
        return;
    }
    // The last character before the cut is written first, where the clearing removes it: a
    // repeat request after the cut repeats it.
    const std::size_t last = last_character(model, bytes, pass_from, cut_line_feed);
    if (last != no_position) write_to_model(model, bytes + last, character_length(bytes + last));
    char move[48];
    std::snprintf(move, sizeof move, "\x1b[2J\x1b[%d;1H", model.rows);
    write_text_to_model(model, move);
    replay_renditions(model, bytes, pass_from, cut);
    model.passed_over += cut - pass_from;
    fed = cut;
}

// A byte the guard let through, met outside plain text or a colour change taken whole: where it
// starts, ends or breaks a run.
void take_byte(ShellScreen& model, PlainRun& run, const char* bytes, std::size_t at,
               std::size_t& fed) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const ByteKind kind = frame_model_byte(model.framing, byte);
    if (!run.active) {
        if (kind == ByteKind::plain) start_run(model, run, at);
        return;
    }
    if (run.open_sequence != no_position) {
        // A control inside the sequence acts at once: the sequence is no mere colour change.
        if (byte < 0x20 && byte != 0x1B) {
            finish_run(model, run, bytes, run.open_sequence, fed);
        } else if (kind == ByteKind::rendition_end) {
            model.renditions.push_back(ModelSpan{run.open_sequence, at + 1});
            run.open_sequence = no_position;
        } else if (model.framing.state == FramingState::ground) {
            finish_run(model, run, bytes, run.open_sequence, fed);
        }
        return;
    }
    if (kind == ByteKind::plain) return;
    if (model.framing.state == FramingState::escape && byte == 0x1B) {
        run.open_sequence = at;
    } else {
        finish_run(model, run, bytes, at, fed);
    }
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
    // What the guard lets through is gathered first and given to libvterm in as few writes as
    // the runs allow: libvterm takes a combining character at the start of a write otherwise than
    // inside one. Plain text and colour changes, most of the output, are copied as they are.
    std::vector<char>& guarded = model.guarded;
    if (guarded.size() < output_count + model_guard_room(1)) {
        guarded.resize(output_count + model_guard_room(1));
    }
    std::size_t count = 0;
    PlainRun run{false, 0, no_position};
    // Guarded bytes from fed on have not been given to libvterm.
    std::size_t fed = 0;
    std::size_t at = 0;
    while (at < output_count) {
        const char* from = output + at;
        const std::size_t left = output_count - at;
        if (model.framing.state == FramingState::ground && run.open_sequence == no_position) {
            std::size_t same = guard_plain_text(model.guard, from, left);
            if (same > 0) {
                if (!run.active) start_run(model, run, count);
            } else {
                // A colour change leaves libvterm in plain text, and so does not end the run.
                same = guard_rendition(model.guard, from, left);
                if (same > 0 && run.active) {
                    model.renditions.push_back(ModelSpan{count, count + same});
                }
            }
            if (same > 0) {
                std::memcpy(guarded.data() + count, from, same);
                count += same;
                at += same;
                continue;
            }
        }
        // A byte may become several: there is room for them and for the rest of the output
        // copied as it is, which the copies above take for granted.
        if (guarded.size() - count < model_guard_room(1) + left) {
            guarded.resize(count + model_guard_room(1) + left + left / 4);
        }
        const std::size_t written = guard_model_bytes(model.guard, from, 1, guarded.data() + count);
        for (std::size_t i = 0; i < written; ++i) {
            take_byte(model, run, guarded.data(), count++, fed);
        }
        ++at;
    }
    const char* bytes = guarded.data();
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
