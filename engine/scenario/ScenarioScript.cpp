/*
 * Turns the text of a scenario script into numbered steps of words. Load reads a file up to its
 * size limit and hands the text to Parse, which goes through it line by line and lets SplitWords
 * cut each one. Errors are std::runtime_error exceptions that begin with the script's name, and a
 * single bad line refuses the whole script.
 */
#include "engine/scenario/ScenarioScript.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

std::vector<std::string> SplitWords(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // Only a '#' where a word would start opens a comment: a#b stays one word.
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw std::runtime_error(where + ": unclosed quote");
            // An empty pair of quotes still gives a word, an empty one.
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

ScenarioScript ScenarioScript::Parse(const std::string& text, std::string name) {
    ScenarioScript script;
    script.name = std::move(name);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches the one an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto words = SplitWords(line, script.name + ":" + std::to_string(number));
        if (words.empty()) continue;
        script.steps.push_back({number, line, std::move(words)});
    }
    return script;
}

ScenarioScript ScenarioScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot read the scenario script");
    // Read at most one byte past the limit: an endless file (a device, a
    // pipe) is refused rather than read for ever.
    std::string text(MAX_SIZE + 1, '\0');
    // A file shorter than the buffer puts the stream in a failed state here; gcount still tells
    // how many bytes arrived.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_SIZE) {
        throw std::runtime_error(file.string() + ": a scenario script is at most " +
                                 std::to_string(MAX_SIZE / 1024) + " KiB");
    }
    return Parse(text, file.string());
}

}  // namespace engine
