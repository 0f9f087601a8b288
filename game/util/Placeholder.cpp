// Placeholder until the first game code lands.
namespace Tessaroo {}
