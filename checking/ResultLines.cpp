#include "checking/ResultLines.h"

#include <algorithm>
#include <string_view>

namespace {

const std::string kColon = "：";

bool AnyEngine(DigestSet algorithms)
{
    for (const DigestAlgorithmInfo& info : kDigestAlgorithms)
        if (info.Algorithm != DigestAlgorithm::MD5 && info.Algorithm != DigestAlgorithm::CRC32 &&
            algorithms.Has(info.Algorithm))
            return true;
    return false;
}

// "NAME：DIGITS" made in one string: a pass over many small files makes two of these per file.
std::string DigestLineText(DigestAlgorithm algorithm, std::string_view hex)
{
    std::string line = LineNameOfLength(algorithm, hex.size() / 2);
    // The CRC-32 line has always shown its value as "%06X": leading zeros down to six digits.
    if (algorithm == DigestAlgorithm::CRC32)
        hex.remove_prefix(std::min(hex.find_first_not_of('0'), hex.size() - 6));
    line.reserve(line.size() + kColon.size() + hex.size());
    line += kColon;
    // The MD5 line keeps the lower case of its path; the others show upper case.
    if (algorithm == DigestAlgorithm::MD5)
        line += hex;
    else
        for (const char c : hex)
            line += c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    return line;
}

}  // namespace

ComputedDigests KeptDigests(const HashResult& result, DigestSet chosen)
{
    ComputedDigests digests;
    switch (result.Outcome) {
    case HashOutcome::Missing: digests.FileMissing = true; break;
    case HashOutcome::Stopped: break;
    case HashOutcome::CannotOpen:
    case HashOutcome::ReadFailed:
    case HashOutcome::Shrank: digests.ReadFailed = chosen; break;
    case HashOutcome::Digests:
        // The last one first: the slots up to it are then made at once.
        for (auto info = kDigestAlgorithms.rbegin(); info != kDigestAlgorithms.rend(); ++info)
            if (chosen.Has(info->Algorithm))
                digests.Set(info->Algorithm, DigestHex(result.Digest(info->Algorithm), false));
        break;
    }
    return digests;
}

std::vector<std::string> ResultLines(const ComputedDigests& digests)
{
    std::vector<std::string> lines;
    lines.reserve(digests.Hex.size() + 1);
    const DigestSet failed = digests.ReadFailed;
    // The engines share one read, so one line stands for all of them; it names none.
    for (const DigestAlgorithm path : {DigestAlgorithm::MD5, DigestAlgorithm::CRC32})
        if (failed.Has(path))
            lines.push_back(std::string(Info(path).LineName) + kColon + kReadErrorText);
    if (AnyEngine(failed))
        lines.push_back(kColon + kReadErrorText);
    for (const DigestAlgorithmInfo& info : kDigestAlgorithms)
        if (const std::optional<std::string>& hex = digests.Get(info.Algorithm))
            lines.push_back(DigestLineText(info.Algorithm, *hex));
    return lines;
}

size_t DigestLine(const ComputedDigests& digests, DigestAlgorithm algorithm)
{
    size_t line = 0;
    for (const DigestAlgorithmInfo& info : kDigestAlgorithms) {
        if (info.Algorithm == algorithm)
            break;
        line += digests.Get(info.Algorithm) ? 1 : 0;
    }
    return line;
}

ResultRoot ResultNode(const std::string& caption, size_t entry, const HashResult& result, DigestSet chosen)
{
    ResultRoot root{caption, entry, {}, KeptDigests(result, chosen)};
    root.Lines = ResultLines(root.Digests);
    return root;
}
