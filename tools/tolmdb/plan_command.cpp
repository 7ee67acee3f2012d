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

void print_json(const Report& r) {
    nlohmann::ordered_json out;
    out["line"] = r.line;
    if (r.source == nullptr) {
        out["reason"] = r.reason;
        std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return;
    }
    const CompiledEntry& e = *r.compiled;
    out["head"] = r.source->head;
    out["reason"] = e.reason;
    out["slots"] = slots_of(e);
    out["gloss_bytes"] = e.reason.empty() ? e.fill.gloss : 0;
    out["spare"] = e.reason.empty() ? e.fill.spare : 0;
    std::vector<std::string> shown{r.source->head};
    shown.insert(shown.end(), r.source->forms.begin(), r.source->forms.end());
    const int capitals = choose_capital_class(shown);
    out["capitals"] = capitals >= 0 ? nlohmann::ordered_json(capitals) : nullptr;
    nlohmann::ordered_json forms = nlohmann::ordered_json::array();
    const std::vector<FormCheck> checks = check_forms(*r.source);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        forms.push_back({{"form", r.source->forms[i]},
                         {"reason", checks[i].reason},
                         {"capitals", checks[i].head_capitals}});
    }
    out["forms"] = forms;
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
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
    for (const FormCheck& check : check_forms(*r.source)) {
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
