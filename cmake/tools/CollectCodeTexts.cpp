// Build step: collects every string literal with a character beyond ASCII from the game's sources into a
// generated C++ file, so the desktop font atlas holds the glyphs of every text the code can show.
//   collect_code_texts OUTPUT.cpp SOURCE_ROOT DIR...
// The file is rewritten only when its contents change, so an edit elsewhere rebuilds nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The literal's bytes from just after its opening quote; `i` ends after the closing quote.
std::string readLiteral(const std::string& s, size_t& i) {
    std::string out;
    while (i < s.size() && s[i] != '"' && s[i] != '\n') {
        if (s[i] != '\\' || i + 1 >= s.size()) { out += s[i++]; continue; }
        char e = s[i + 1];
        i += 2;
        switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'x': {
                unsigned v = 0;
                while (i < s.size() && isHex(s[i])) v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, s[i++]), nullptr, 16));
                out += static_cast<char>(v & 0xFF);
                break;
            }
            case 'u':
            case 'U': {
                size_t n = e == 'u' ? 4 : 8;
                unsigned v = 0;
                for (size_t k = 0; k < n && i < s.size() && isHex(s[i]); ++k)
                    v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, s[i++]), nullptr, 16));
                appendUtf8(out, v);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    unsigned v = static_cast<unsigned>(e - '0');
                    for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + static_cast<unsigned>(s[i++] - '0');
                    out += static_cast<char>(v & 0xFF);
                } else {
                    out += e;  // \\ \" \' \?
                }
        }
    }
    if (i < s.size() && s[i] == '"') ++i;
    return out;
}

// Every string literal of one source file, comments and character literals skipped.
std::vector<std::string> literals(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '\'') {
            // A digit separator (1'000) or a character literal.
            if (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) { ++i; continue; }
            ++i;
            while (i < s.size() && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == '"' && i > 0 && s[i - 1] == 'R') {
            size_t open = s.find('(', i);
            if (open == std::string::npos) break;
            const std::string end = ")" + s.substr(i + 1, open - i - 1) + "\"";
            size_t close = s.find(end, open);
            if (close == std::string::npos) break;
            out.push_back(s.substr(open + 1, close - open - 1));
            i = close + end.size();
        } else if (c == '"') {
            ++i;
            out.push_back(readLiteral(s, i));
        } else {
            ++i;
        }
    }
    return out;
}

bool beyondAscii(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A C++ literal for `s`: UTF-8 kept as it is, quotes, backslashes and control bytes escaped.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') { out += '\\'; out += c; }
        else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", u);
            out += buf;
        } else out += c;
    }
    return out + "\"";
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: collect_code_texts OUTPUT.cpp SOURCE_ROOT DIR...\n";
        return 2;
    }
    const fs::path output = argv[1], root = argv[2];
    std::set<std::pair<std::string, std::string>> texts;  // (file, text), sorted so the output is stable
    for (int a = 3; a < argc; ++a) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root / argv[a], ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const auto ext = it->path().extension();
            if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream f(it->path(), std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            const std::string file = fs::relative(it->path(), root).generic_string();
            for (const std::string& lit : literals(ss.str()))
                if (beyondAscii(lit)) texts.insert({file, lit});
        }
    }
    std::ostringstream out;
    out << "// Generated by collect_code_texts from the game's sources; do not edit.\n"
        << "#include \"platform/render/CodeTexts.h\"\n\n"
        << "namespace engine::render {\n\n"
        << "const std::vector<CodeText>& CodeTexts() {\n"
        << "    static const std::vector<CodeText> texts = {\n";
    for (const auto& [file, text] : texts) out << "        {" << quoted(file) << ", " << quoted(text) << "},\n";
    out << "    };\n    return texts;\n}\n\n}  // namespace engine::render\n";
    std::string old;
    if (std::ifstream in(output, std::ios::binary); in) {
        std::stringstream ss;
        ss << in.rdbuf();
        old = ss.str();
    }
    if (old != out.str()) {
        fs::create_directories(output.parent_path());
        std::ofstream(output, std::ios::binary) << out.str();
    }
    return 0;
}
