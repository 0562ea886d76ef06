// Reading a PDF back as a person's tools do: its text (poppler's pdftotext),
// its page count and its pictures, each tool started directly, no shell.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

inline std::string RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// The text of the file, or of its page `page` (from 1) alone.
inline std::string PdfText(const std::string& file, int page = 0)
{
    QStringList args;
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << QString::fromStdString(file) << "-";
    return RunTool("pdftotext", args);
}

inline int PdfPages(const std::string& file)
{
    std::string info = RunTool("pdfinfo", {QString::fromStdString(file)});
    std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

// What pdfimages -list names: per picture drawn its page and kind ("image",
// and "mask" or "smask" for the transparency of one that has it).
struct TPdfPicture {
    int Page = 0;
    std::string Kind;
};
inline std::vector<TPdfPicture> PdfPictures(const std::string& file)
{
    std::istringstream list(RunTool("pdfimages", {"-list", QString::fromStdString(file)}));
    std::vector<TPdfPicture> pictures;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        TPdfPicture p;
        std::string number;
        if (fields >> p.Page >> number >> p.Kind) pictures.push_back(p);
    }
    return pictures;
}
inline int CountPictures(const std::vector<TPdfPicture>& pictures, const std::string& kind)
{
    return int(std::count_if(pictures.begin(), pictures.end(), [&](const TPdfPicture& p) { return p.Kind == kind; }));
}

// How often the text occurs in the whole.
inline int Occurrences(const std::string& whole, const std::string& text)
{
    int n = 0;
    for (std::size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + 1))
        ++n;
    return n;
}
