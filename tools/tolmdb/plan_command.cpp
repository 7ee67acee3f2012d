#include "plan_command.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "dict/database.h"
#include "dict/dictionary_builder.h"
#include "display_text.h"
#include "source_file.h"

namespace tolm {

namespace {

// One line of the report: a source entry, or a line that is none.
struct Report {
    int line = 0;
    const SourceEntry* source = nullptr;
    const CompiledEntry* compiled = nullptr;
    std::string reason;
};

std::size_t slots_of(const CompiledEntry& entry) {
    return entry.slots.size() / slot_size;
}

// Appends text as a JSON string. Printable ASCII without quotes or backslashes, nearly every
// text, is written as it is; any other goes through the JSON library, which escapes it and
// replaces bytes that are not UTF-8.
void put_string(std::string& out, const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= ' ' && c <= '~' && c != '"' && c != '\\';
    });
    if (!plain) {
        out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

// Appends "name": to a JSON object.
void put_name(std::string& out, const char* name) {
    out += '"';
    out += name;
    out += "\":";
}

// The record is written by hand, fields in a fixed order: plan reports every entry of a
// dictionary, and building a JSON tree for each cost more than compiling it.
void print_json(const Report& r) {
    std::string out = "{";
    put_name(out, "line");
    out += std::to_string(r.line);
    out += ',';
    if (r.source == nullptr) {
        put_name(out, "reason");
        put_string(out, r.reason);
        out += "}\n";
        std::cout << out;
        return;
    }
    const CompiledEntry& e = *r.compiled;
    put_name(out, "head");
    put_string(out, r.source->head);
    out += ',';
    put_name(out, "reason");
    put_string(out, e.reason);
    out += ',';
    put_name(out, "slots");
    out += std::to_string(slots_of(e));
    out += ',';
    put_name(out, "gloss_bytes");
    out += std::to_string(e.reason.empty() ? e.fill.gloss : 0);
    out += ',';
    put_name(out, "spare");
    out += std::to_string(e.reason.empty() ? e.fill.spare : 0);
    out += ',';
    std::vector<std::string> shown{r.source->head};
    shown.insert(shown.end(), r.source->forms.begin(), r.source->forms.end());
    const int capitals = choose_capital_class(shown);
    put_name(out, "capitals");
    out += capitals >= 0 ? std::to_string(capitals) : "null";
    out += ',';
    put_name(out, "forms");
    out += '[';
    const std::vector<FormCheck> checks = check_forms(*r.source, r.compiled->plan);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (i > 0) out += ',';
        out += '{';
        put_name(out, "form");
        put_string(out, r.source->forms[i]);
        out += ',';
        put_name(out, "reason");
        put_string(out, checks[i].reason);
        out += ',';
        put_name(out, "capitals");
        out += checks[i].head_capitals ? "true" : "false";
        out += '}';
    }
    out += "]}\n";
    std::cout << out;
}

void print_text(const Report& r) {
    std::cout << r.line << ": ";
    if (r.source == nullptr) {
        std::cout << "refused: " << shown_text(r.reason) << '\n';
        return;
    }
    const CompiledEntry& e = *r.compiled;
    std::cout << shown_text(r.source->head) << ": ";
    if (!e.reason.empty()) {
        std::cout << "refused: " << shown_text(e.reason) << '\n';
    } else {
        const std::size_t slots = slots_of(e);
        std::cout << slots << (slots == 1 ? " slot, " : " slots, ") << e.fill.gloss
                  << " gloss bytes, " << e.fill.spare << " spare\n";
    }
    for (const FormCheck& check : check_forms(*r.source, r.compiled->plan)) {
        if (!check.reason.empty()) std::cout << "    " << shown_text(check.reason) << '\n';
    }
}

}  // namespace

int run_plan(const PlanOptions& options) {
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    if (!read_source_file(options.source, entries, errors)) {
        std::cerr << "tolmdb plan: " << options.source << " cannot be read\n";
        return 2;
    }
    const CompiledSource compiled = compile_entries(entries);

    std::vector<Report> reports;
    for (const SourceError& e : errors) reports.push_back({e.line, nullptr, nullptr, e.reason});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        reports.push_back({entries[i].line, &entries[i], &compiled.entries[i], {}});
    }
    std::stable_sort(reports.begin(), reports.end(),
                     [](const Report& a, const Report& b) { return a.line < b.line; });

    bool all = true;
    for (const Report& r : reports) {
        all &= r.source != nullptr && r.compiled->reason.empty();
        if (options.json) {
            print_json(r);
        } else {
            print_text(r);
        }
    }
    return all ? 0 : 1;
}

}  // namespace tolm
