#include "cli/ResultFormats.h"

#include "checking/ResultExport.h"
#include "checking/ResultLines.h"
#include "common/Hex.h"
#include "platform/TextEncoding.h"
#include "sums/SumWriter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

std::vector<DigestAlgorithm> Chosen(const CommandLine& options)
{
    std::vector<DigestAlgorithm> chosen;
    for (const DigestAlgorithmInfo& info : kDigestAlgorithms)
        if (options.Algorithms.Has(info.Algorithm))
            chosen.push_back(info.Algorithm);
    return chosen;
}

// The first of them in the window's order; a record asks for it without making the list.
DigestAlgorithm FirstChosen(const CommandLine& options)
{
    for (const DigestAlgorithmInfo& info : kDigestAlgorithms)
        if (options.Algorithms.Has(info.Algorithm))
            return info.Algorithm;
    return DigestAlgorithm::MD5;
}

// A digest as lower-case hex on the stack: a record over many small files is made without a
// string per digest.
class LowerHexText {
public:
    LowerHexText(const HashResult& result, DigestAlgorithm algorithm)
    {
        const std::span<const uint8_t> digest = result.Digest(algorithm);
        const size_t bytes = std::min(digest.size(), kMostBytes);
        WriteHexDigits(text_.data(), digest.data(), bytes, HexLetters::Lower);
        size_ = 2 * bytes;
    }
    std::string_view View() const { return {text_.data(), size_}; }

private:
    static constexpr size_t kMostBytes = 64;
    std::array<char, 2 * kMostBytes> text_;
    size_t size_ = 0;
};

// The window names a result by the file's caption: the name without its folder.
std::string Caption(std::string_view name)
{
    const size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos || slash + 1 == name.size() ? name
                                                                                   : name.substr(slash + 1));
}

std::string TreeRecord(const CommandLine& options, std::string_view name, const HashResult& result)
{
    ResultTree tree;
    std::vector<ResultRoot> node;
    node.push_back(ResultNode(Caption(name), 0, result, options.Algorithms));
    tree.AppendRoots(std::move(node));
    const std::string text = ResultFileText(tree);
    return options.Gb18030 ? Gb18030FromUtf8(text) : text;
}

// The records of the forms that are not made in place.
std::optional<std::string> OtherRecord(const CommandLine& options, std::string_view name,
                                       const HashResult& result)
{
    switch (options.Format) {
    case OutputFormat::Sfv: return SfvLine(name, LowerHexText(result, DigestAlgorithm::CRC32).View());
    case OutputFormat::Csv: {
        std::vector<std::optional<std::string>> digests;
        for (DigestAlgorithm algorithm : Chosen(options))
            digests.emplace_back(LowerHexText(result, algorithm).View());
        return CsvRow(name, static_cast<uint64_t>(result.BytesRead), digests);
    }
    case OutputFormat::Tree: return TreeRecord(options, name, result);
    default: break;
    }
    return std::nullopt;
}

}  // namespace

std::string OutputHeader(const CommandLine& options)
{
    return options.Format == OutputFormat::Csv ? CsvHeaderRow(Chosen(options)) : std::string();
}

std::optional<std::string> OutputRecord(const CommandLine& options, std::string_view name,
                                        const HashResult& result)
{
    std::string record;
    if (!AppendOutputRecord(record, options, name, result))
        return std::nullopt;
    return record;
}

bool AppendOutputRecord(std::string& out, const CommandLine& options, std::string_view name,
                        const HashResult& result)
{
    // The common forms go straight into out; the others are made apart and appended.
    switch (options.Format) {
    case OutputFormat::Gnu: {
        const DigestAlgorithm algorithm = FirstChosen(options);
        const SumLineStyle style{options.Binary, options.Zero};
        const LowerHexText hex(result, algorithm);
        if (Info(algorithm).Spelling == SumLineSpelling::Coreutils)
            AppendGnuSumLine(out, hex.View(), name, style);
        else
            out += PublishedSumLine(algorithm, hex.View(), name, style);
        return true;
    }
    case OutputFormat::Tagged:
        for (const DigestAlgorithmInfo& info : kDigestAlgorithms)
            if (options.Algorithms.Has(info.Algorithm))
                AppendTaggedSumLine(out, info.Algorithm, LowerHexText(result, info.Algorithm).View(), name,
                                    {false, options.Zero});
        return true;
    default: break;
    }
    std::optional<std::string> record = OtherRecord(options, name, result);
    if (!record)
        return false;
    out += *record;
    return true;
}
