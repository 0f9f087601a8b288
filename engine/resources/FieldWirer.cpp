/*
 * Resolves the node paths in a component's JSON to node pointers while the behaviour describes its
 * fields. The plain-field overloads do nothing; a wired field is found by its key, its path is
 * walked down from the file's root, and the templates in FieldSet then fetch the component or call
 * MissingComponent. Faults leave through the FieldContext.
 */
#include "engine/resources/FieldWirer.h"

#include <cstdlib>
#include <memory>
#include <string>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include "engine/resources/JsonValue.h"

namespace engine {

namespace {

std::string ReadableTypeName(const char* typeName) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the pointer has to release it with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeName, nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) return demangled.get();
#endif
    return typeName;
}

// Climbs from the node and stops at the file's root, whose own name is included: data path
// "Row/Cell" shows as "Board/Row/Cell".
std::string PathInFile(const Node& fileRoot, const Node& node) {
    std::string path = node.Name();
    for (const Node* n = &node; n != &fileRoot && n->Parent();) {
        n = n->Parent();
        path = n->Name() + "/" + path;
    }
    return path;
}

}  // namespace

FieldWirer::FieldWirer(const nlohmann::json& data, Node& fileRoot, FieldContext context)
    : _data(data), _fileRoot(fileRoot), _context(std::move(context)) {}

// Takes one part per turn, so "Row/Cell" looks for "Row", then "Cell" below it. Among siblings of
// the same name the first wins.
Node* FieldWirer::FindInFile(Node& fileRoot, std::string_view path) {
    Node* at = &fileRoot;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Tested before stepping up, because the root of a nested prefab does have a parent
            // here: the node of the file that uses it.
            if (at == &fileRoot) return nullptr;
            at = at->Parent();
            continue;
        }
        Node* next = nullptr;
        for (std::size_t i = 0; i < at->ChildCount() && !next; ++i)
            if (at->Child(i)->Name() == part) next = at->Child(i);
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

Node* FieldWirer::Resolve(std::string_view name, const nlohmann::json& path) const {
    if (path.is_null()) return nullptr;
    if (!path.is_string())
        _context.Fail(name, "expected a node path text or null, " + JsonValue::Describe(path));
    const std::string& text = path.get_ref<const std::string&>();
    Node* node = FindInFile(_fileRoot, text);
    if (!node)
        _context.Fail(name, "expected a node path, but \"" + text + "\" names no node below \"" +
                                _fileRoot.Name() + "\"");
    return node;
}

bool FieldWirer::Wire(std::string_view name, Node*& node) {
    const auto it = _data.find(name);
    // An absent key leaves the caller's pointer alone, while an explicit null returns true and
    // clears it.
    if (it == _data.end()) return false;
    node = Resolve(name, *it);
    return true;
}

bool FieldWirer::Wire(std::string_view name, std::vector<Node*>& nodes) {
    const auto it = _data.find(name);
    if (it == _data.end()) return false;
    if (!it->is_array())
        _context.Fail(name, "expected an array of node paths, " + JsonValue::Describe(*it));
    // Filled aside so that a failing element leaves nodes unchanged; null elements keep their
    // index as nullptr.
    std::vector<Node*> wired;
    wired.reserve(it->size());
    for (const auto& element : *it) wired.push_back(Resolve(name, element));
    nodes = std::move(wired);
    return true;
}

void FieldWirer::MissingComponent(std::string_view name, Node& node, const char* typeName) {
    _context.Fail(name, "expected a " + ReadableTypeName(typeName) + " on node \"" +
                            PathInFile(_fileRoot, node) + "\", which has none");
}

}  // namespace engine
