#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The console examples that the README and the man pages show: each "$ " command with the
// lines it prints below it, grouped by the block that holds them and the heading above it.
namespace doc_examples {

struct Example {
    QString Command;    // after the "$ " prompt
    QStringList Output; // the lines below it
};

struct Block {
    QString Heading; // the nearest heading above it: "### Patches", or a man page's ".SS" text
    std::vector<Example> Examples;
};

inline void AddLine(std::vector<Block>& blocks, const QString& line) {
    std::vector<Example>& examples = blocks.back().Examples;
    if (line.startsWith(QLatin1String("$ ")))
        examples.push_back({line.mid(2), {}});
    else if (!examples.empty())
        examples.back().Output.append(line);
}

// The ```console blocks of a Markdown text.
inline std::vector<Block> MarkdownBlocks(const QString& text) {
    std::vector<Block> blocks;
    QString heading;
    bool inFence = false, inConsole = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("```"))) {
            inConsole = !inFence && line == QLatin1String("```console");
            inFence = !inFence;
            if (inConsole)
                blocks.push_back({heading, {}});
        } else if (inConsole) {
            AddLine(blocks, line);
        } else if (!inFence && line.startsWith(QLatin1Char('#'))) {
            heading = line;
        }
    }
    return blocks;
}

// A line of a no-fill block as man shows it, or nothing for an escape this reader does not
// know, so that an example is never run other than as a reader of the page sees it.
inline std::optional<QString> Unescaped(const QString& line) {
    QString text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('\\')) {
            text += line[i];
            continue;
        }
        const QString rest = line.mid(i + 1);
        if (rest.startsWith(QLatin1Char('-')))
            text += QLatin1Char('-');
        else if (rest.startsWith(QLatin1Char('e')))
            text += QLatin1Char('\\');
        else if (rest.startsWith(QLatin1Char('&')))
            ;
        else if (rest.startsWith(QLatin1String("(dq")))
            text += QLatin1Char('"'), i += 2;
        else if (rest.startsWith(QLatin1String("(aq")))
            text += QLatin1Char('\''), i += 2;
        else
            return std::nullopt;
        ++i;
    }
    return text;
}

// The no-fill (.nf to .fi) blocks under a man page's EXAMPLES, with their escapes undone;
// bad receives each line whose escapes are not known.
inline std::vector<Block> ManPageBlocks(const QString& source, QStringList& bad) {
    std::vector<Block> blocks;
    QString heading;
    bool inExamples = false, inBlock = false;
    for (const QString& line : source.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(".SH "))) {
            inExamples = line == QLatin1String(".SH EXAMPLES");
        } else if (!inExamples) {
            continue;
        } else if (line.startsWith(QLatin1String(".SS "))) {
            heading = line.mid(4);
        } else if (line == QLatin1String(".nf")) {
            inBlock = true;
            blocks.push_back({heading, {}});
        } else if (line == QLatin1String(".fi")) {
            inBlock = false;
        } else if (inBlock) {
            if (const std::optional<QString> text = Unescaped(line))
                AddLine(blocks, *text);
            else
                bad.append(line);
        }
    }
    return blocks;
}

} // namespace doc_examples
