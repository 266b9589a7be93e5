"""What the README states, read back for the end-to-end tests.

usage: python3 readme_facts.py commands README.md
           prints, one a line, every command the README shows (in code blocks and in running
           text) that starts ./run check, ./run design, ./run package or a program in a build
           directory (a line that ends in a backslash goes on on the next),
           or that feeds ./run from a pipe, without a leading "$ " (./run on the terminal
           waits for a user, and forms such as ./run check ARGS... are no commands)
       python3 readme_facts.py standard-values README.md E96.json E192.json
           checks the designs the README names as keeping a worst error above 5 % in E96 and
           in E192 (their number, each label and the figure beside it) against
           quorvel-check --series S --json
       python3 readme_facts.py transcripts README.md
           prints, one a line, the command of every code block that shows a command after
           "$ " and what it writes (a transcript), without the "$ "
       python3 readme_facts.py transcript README.md N OUTPUT
           checks that the lines transcript N (from 0) shows are what its command wrote to
           OUTPUT: the first ones from the top, and after a line "..." the rest in one run
           further down"""

import json
import re
import sys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def joined_lines(text):
    """The lines of TEXT, each that ends in a backslash joined with the one after it."""
    lines = []
    pending = ""
    for line in text.splitlines():
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        lines.append(pending + (line.lstrip() if pending else line))
        pending = ""
    if pending:
        lines.append(pending)
    return lines


def commands(text):
    found = []
    in_block = False
    for line in joined_lines(text):
        if line.startswith("```"):
            in_block = not in_block
            continue
        if in_block:
            candidates = [line]
        else:
            candidates = re.findall(r"`([^`]+)`", line)
        for candidate in candidates:
            candidate = candidate.strip()
            if candidate.startswith("$ "):
                candidate = candidate[2:]
            if "..." in candidate:  # a form such as ./run check ARGS..., not a command
                continue
            if re.match(r"\./run (check|package)( |$)|\./run design ", candidate) or \
                    re.match(r"\./build[^/]*/\S+ ", candidate) or \
                    re.search(r"\| \./run( |$)", candidate):
                found.append(candidate)
    return found


def paragraph_after(text, opening):
    """The text from OPENING to the next paragraph that is not a list item."""
    start = text.find(opening)
    if start < 0:
        fail("the README no longer says '%s'" % opening)
    rest = text[start:]
    end = re.search(r"\n\n(?![-\n])", rest)
    return rest[: end.start()] if end else rest


def standard_values(text, e96, e192):
    for series, report, opening, count_pattern in (
        ("E96", e96, "Snapped to E96, ", r"Snapped to E96, (\d+) designs? keeps? "),
        ("E192", e192, "With `--series E192`, ", r"With `--series E192`, (\d+) remain"),
    ):
        said = paragraph_after(text, opening)
        if series == "E96":
            said = said.split("With `--series E192`")[0]
        count = int(re.search(count_pattern, said).group(1))
        named = {label: figure
                 for label, figure in re.findall(r"`([a-z0-9]+)`\s+\(([0-9.]+) %\)", said)}
        worst = {design["label"]: 100 * design["series_worst_error"]
                 for design in report["designs"] if design["series_worst_error"] > 0.05}
        if report["series"] != series:
            fail("the %s report is of series %s" % (series, report["series"]))
        if count != len(worst):
            fail("the README says %d designs above 5 %% in %s; the program finds %d"
                 % (count, series, len(worst)))
        if set(named) != set(worst):
            fail("%s: the README names %s; the program finds %s"
                 % (series, sorted(named), sorted(worst)))
        for label, figure in named.items():
            digits = len(figure.split(".")[1]) if "." in figure else 0
            if abs(float(figure) - worst[label]) > 0.5 * 10 ** -digits + 1e-9:
                fail("%s: the README gives %s %s %%; the program %.3f %%"
                     % (series, label, figure, worst[label]))


def transcript_blocks(text):
    """Every code block that starts with "$ COMMAND": the command and the lines shown after it."""
    blocks = []
    lines = joined_lines(text)
    for i, line in enumerate(lines):
        if line.startswith("```") and i + 1 < len(lines) and lines[i + 1].startswith("$ "):
            end = next(k for k in range(i + 2, len(lines)) if lines[k].startswith("```"))
            blocks.append((lines[i + 1][2:], lines[i + 2:end]))
    return blocks


def check_transcript(command, shown, output):
    written = output.splitlines()
    parts = [[]]
    for line in shown:
        if line == "...":
            parts.append([])
        else:
            parts[-1].append(line)
    at = 0
    for n, part in enumerate(parts):
        starts = [at] if n == 0 else range(at, len(written) - len(part) + 1)
        found = next((k for k in starts if written[k:k + len(part)] == part), None)
        if found is None:
            near = written[at:at + len(part)] if n == 0 else []
            wrong = next((pair for pair in zip(part, near) if pair[0] != pair[1]), None)
            fail("'%s': the README shows lines the program does not write%s"
                 % (command, "" if wrong is None else ": README %r, program %r" % wrong))
        at = found + len(part)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "commands":
        print("\n".join(commands(open(sys.argv[2], encoding="utf-8").read())))
    elif len(sys.argv) == 5 and sys.argv[1] == "standard-values":
        text = open(sys.argv[2], encoding="utf-8").read()
        with open(sys.argv[3], encoding="utf-8") as e96, open(sys.argv[4], encoding="utf-8") as e192:
            standard_values(text, json.load(e96), json.load(e192))
    elif len(sys.argv) == 3 and sys.argv[1] == "transcripts":
        for command, _ in transcript_blocks(open(sys.argv[2], encoding="utf-8").read()):
            print(command)
    elif len(sys.argv) == 5 and sys.argv[1] == "transcript":
        command, shown = transcript_blocks(open(sys.argv[2], encoding="utf-8").read())[int(sys.argv[3])]
        check_transcript(command, shown, open(sys.argv[4], encoding="utf-8").read())
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
