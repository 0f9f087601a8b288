// Placeholder: replaced by the headless backend.
namespace engine {}
