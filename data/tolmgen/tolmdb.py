"""Runs the project's dictionary tool: sound keys, what the compiler makes of entries,
compiling, look-ups, suggestions and figures."""

import json
import re
import subprocess
import tempfile

REFUSED_LINE = re.compile(r"^.*:(\d+): (?:refused|skipped): (.*)$")


def _run(tolmdb, arguments, text=None):
    return subprocess.run([tolmdb] + arguments, input=text, capture_output=True, text=True,
                          check=False)


# Decodes one JSON record a line without json.loads' checks around it.
_scan = json.scanner.make_scanner(json.JSONDecoder())


def _records(tolmdb, arguments, text, what, expected=None):
    """Runs tolmdb on text and yields the records of its output, one a line, as they come:
    the records of large runs are not all held at once."""
    for line in _lines(tolmdb, arguments, text, what, expected):
        yield _scan(line, 0)[0]


def _lines(tolmdb, arguments, text, what, expected=None):
    """Runs tolmdb on text and yields the lines of its output as they come. The input and the
    error output go through files, so that no pipe fills while the other end waits."""
    with tempfile.TemporaryFile("w+") as given, tempfile.TemporaryFile("w+") as errors:
        given.write(text)
        given.seek(0)
        count = 0
        with subprocess.Popen([tolmdb] + arguments, stdin=given, stdout=subprocess.PIPE,
                              stderr=errors, text=True) as process:
            for line in process.stdout:
                count += 1
                yield line
        if process.returncode not in (0, 1):
            errors.seek(0)
            raise RuntimeError("tolmdb %s failed: %s" % (what, errors.read().strip()))
    if expected is not None and count != expected:
        raise RuntimeError("tolmdb %s answered %d of %d" % (what, count, expected))


def _blocks(tolmdb, arguments, text, what):
    """Runs tolmdb on text and yields its output in blocks of whole lines, as _lines does."""
    with tempfile.TemporaryFile("w+") as given, tempfile.TemporaryFile("w+") as errors:
        given.write(text)
        given.seek(0)
        with subprocess.Popen([tolmdb] + arguments, stdin=given, stdout=subprocess.PIPE,
                              stderr=errors, text=True) as process:
            rest = ""
            for block in iter(lambda: process.stdout.read(1 << 20), ""):
                end = block.rfind("\n") + 1
                if end:
                    yield rest + block[:end]
                    rest = block[end:]
                else:
                    rest += block
            if rest:
                yield rest
        if process.returncode not in (0, 1):
            errors.seek(0)
            raise RuntimeError("tolmdb %s failed: %s" % (what, errors.read().strip()))


def sound_keys(tolmdb, words):
    """word -> sound key for every word the entry line takes."""
    # The readable answer costs tolmdb and this reader a fraction of the JSON one: a word's
    # first line is "word: coded ..., key N", its respelling on an indented line after it.
    # Printable ASCII words, as every head word is, are shown as they are.
    result = _run(tolmdb, ["codes"], "".join([w + "\n" for w in words]))
    keys = {}
    for line in result.stdout.splitlines():
        if line[:1] != " ":
            word = line.partition(": coded ")[0]
            keys[word] = int(line[line.rindex(", key ") + 6:])
    return keys


def plan(tolmdb, entries):
    """What the compiler makes of each (head, gloss, forms), compiled together: a record a
    entry, in order, with "reason" (empty when it can be stored), "slots", "gloss_bytes" and
    "spare" (how much longer its stored gloss could be without another slot), "capitals" (its
    capitalisation class, None when none gives its capitals) and "forms", each form judged by
    itself under the head word: its "reason" and whether the head word's own class gives its
    "capitals" (empty when the head word cannot be stored)."""
    return list(plan_each(tolmdb, entries))


def plan_each(tolmdb, entries):
    """The records plan gives, one at a time as tolmdb writes them."""
    text = "".join(["%s\t%s\t%s\n" % (head, gloss, "|".join(forms))
                    for head, gloss, forms in entries])
    return _records(tolmdb, ["plan", "--json", "-"], text, "plan", len(entries))


# The size figures of a plan record. A quote inside a JSON string is escaped, so the text
# matched is the record's own reason and the numbers after it, never a head word's letters.
_SIZES = re.compile(r'"reason":"((?:[^"\\]|\\.)*)","slots":(\d+),"gloss_bytes":(\d+),'
                    r'"spare":(\d+),')


def plan_sizes(tolmdb, entries):
    """(whether it can be stored, "slots", "gloss_bytes", "spare") of each (head, gloss, forms)
    as plan gives them, one at a time, read from its output without decoding the rest of each
    record."""
    text = "".join(["%s\t%s\t%s\n" % (head, gloss, "|".join(forms))
                    for head, gloss, forms in entries])
    count = 0
    for block in _blocks(tolmdb, ["plan", "--json", "-"], text, "plan"):
        sizes = [(not reason, int(slots), int(gloss_bytes), int(spare))
                 for reason, slots, gloss_bytes, spare in _SIZES.findall(block)]
        count += len(sizes)
        yield from sizes
    if count != len(entries):
        raise RuntimeError("tolmdb plan answered %d of %d" % (count, len(entries)))


def build(tolmdb, source, output):
    """Compiles source; returns (written, [(line, reason)] refused, message)."""
    result = _run(tolmdb, ["build", source, "-o", output, "--skip-bad"])
    refused = []
    for line in result.stderr.splitlines():
        match = REFUSED_LINE.match(line)
        if match:
            refused.append((int(match.group(1)), match.group(2)))
    return result.returncode == 0, refused, result.stderr.strip()


def look_up(tolmdb, directory, words):
    """The look-up results of the words, typed one after another in one session."""
    return list(look_up_each(tolmdb, directory, words))


def look_up_each(tolmdb, directory, words):
    """The results look_up gives, one at a time as tolmdb writes them."""
    return _records(tolmdb, ["lookup", "-d", directory, "--json"],
                    "".join([w + "\n" for w in words]), "lookup")


# The marker the readable look-up answer shows for each match.
_MARKERS = {"None": " ? ", "Weak": "*  ", "Close": "** ", "Exact": "***", "BufferFull": " ! "}

# A readable answer's first line is the word typed, the only line not indented.
_ANSWER_START = re.compile(r"\n(?=[^ ])")


def look_up_found(tolmdb, directory, words, wanted):
    """For each word (lower-case, as typed), in order: whether its look-up result has the match
    wanted(word) and chose the word, showing it among the forms (both compared lower-case).
    The readable answer is read, a fraction of the JSON one's size: the word, then the marker
    and the form chosen, the head word, the gloss's lines indented one further, the other
    forms. Printable ASCII words, as every stored word is, are shown as they are."""
    text = "".join([w + "\n" for w in words])
    words = iter(words)
    rest = ""
    for block in _blocks(tolmdb, ["lookup", "-d", directory], text, "lookup"):
        answers = _ANSWER_START.split(rest + block)
        # The last answer may go on in the next block.
        rest = answers.pop()
        for answer, word in zip(answers, words):
            yield _found(answer, word, _MARKERS[wanted(word)])
    if rest:
        for word in words:
            yield _found(rest.rstrip("\n"), word, _MARKERS[wanted(word)])
            break


def _found(answer, word, marker):
    """Whether a readable answer (its lines without the last line end) has the marker, chose
    the word and shows it among the forms, compared lower-case."""
    # Indented lines begin with two blanks and a letter only when they hold a form (the head
    # word first), since the chosen form's line begins with the marker and the gloss's with a
    # third blank: a form line equal to the word is found as text.
    line = "\n  " + word
    if (answer.startswith("%s\n  %s  %s\n" % (word, marker, word))
            and (line + "\n" in answer or answer.endswith(line))):
        return True
    lines = answer.split("\n")
    if len(lines) < 3 or lines[1][2:7] != marker + "  " or lines[1][7:].lower() != word:
        return False
    return word in [f[2:].lower() for f in lines[2:] if f[2:3] != " "]


def suggest(tolmdb, directory, words, count=10):
    """The ranked suggestions of the words: for each, a list of {"form", "head", "score"}."""
    result = _run(tolmdb, ["suggest", "-d", directory, "-n", str(count), "--json"],
                  "".join([w + "\n" for w in words]))
    if result.returncode not in (0, 1):
        raise RuntimeError("tolmdb suggest failed: " + result.stderr.strip())
    return [json.loads(line)["suggestions"] for line in result.stdout.splitlines()]


def stats(tolmdb, path):
    """The figures tolmdb stats gives, by name."""
    result = _run(tolmdb, ["stats", path])
    if result.returncode != 0:
        raise RuntimeError("tolmdb stats failed: " + result.stderr.strip())
    figures = {}
    for line in result.stdout.splitlines():
        name, _, value = line.partition(":")
        number = re.match(r"\s*(\d+)", value)
        if number:
            figures[name] = int(number.group(1))
    return figures
