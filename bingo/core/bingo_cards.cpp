#include "bingo_cards.h"

#include <QRandomGenerator>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace BingoCards {
namespace {

// How often a card is drawn again before a repeated one is taken: enough for the last free choice among a
// few, and a bound on the time.
constexpr int drawsPerCard = 1000;

// Whole numbers below a bound from std::mt19937, whose output the standard fixes, by rejection, so that
// every platform draws the same.
class Draw {
public:
    explicit Draw(std::uint32_t number)
        : m_engine(number)
    {}

    std::uint32_t below(std::uint32_t bound)
    {
        constexpr std::uint64_t range = std::uint64_t(1) << 32;
        const std::uint64_t limit = range - range % bound;
        std::uint64_t value = 0;
        do {
            value = std::uint32_t(m_engine());
        } while (value >= limit);
        return std::uint32_t(value % bound);
    }

private:
    std::mt19937 m_engine;
};

// The number of ways to choose k of n, or `cap` where it is more.
std::uint64_t choices(int n, int k, std::uint64_t cap)
{
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i) {
        result = result * std::uint64_t(n - k + i) / std::uint64_t(i);
        if (result > cap)
            return cap;
    }
    return result;
}

} // namespace

int codedSquares(int size)
{
    return size * size - (size % 2);
}

int largestSizeFor(int available)
{
    for (int size = largestSize; size >= smallestSize; --size) {
        if (codedSquares(size) <= available)
            return size;
    }
    return 0;
}

QList<Card> makeCards(const QList<Code>& codes, int size, int count, std::uint32_t number)
{
    const int wanted = codedSquares(size);
    if (size < smallestSize || size > largestSize || count < 1 || count > mostCards || codes.size() < wanted)
        return {};

    const int available = int(codes.size());
    const std::uint64_t differentSets = choices(available, wanted, std::uint64_t(count));
    Draw draw(number);
    std::set<std::vector<int>> setsTaken;
    std::set<std::vector<int>> layoutsTaken;
    QList<Card> cards;
    std::vector<int> order(std::size_t(available), 0);
    for (int card = 0; card < count; ++card) {
        std::vector<int> layout;
        for (int attempt = 0; attempt < drawsPerCard; ++attempt) {
            // The first `wanted` places of a shuffle of all codes (Fisher-Yates, stopped early).
            for (int i = 0; i < available; ++i)
                order[std::size_t(i)] = i;
            for (int i = 0; i < wanted; ++i)
                std::swap(order[std::size_t(i)],
                        order[std::size_t(i) + draw.below(std::uint32_t(available - i))]);
            layout.assign(order.begin(), order.begin() + wanted);
            std::vector<int> set = layout;
            std::sort(set.begin(), set.end());
            const bool newSet = !setsTaken.contains(set);
            const bool setsUsedUp = setsTaken.size() >= differentSets;
            if (newSet || (setsUsedUp && !layoutsTaken.contains(layout))) {
                setsTaken.insert(set);
                break;
            }
        }
        layoutsTaken.insert(layout);

        Card made;
        made.squares.reserve(size * size);
        const int middle = size % 2 ? size * size / 2 : -1;
        auto next = layout.cbegin();
        for (int square = 0; square < size * size; ++square) {
            if (square == middle) {
                made.squares.append(Square{QString(), QString(), true});
            } else {
                const Code& code = codes.at(*next++);
                made.squares.append(Square{code.code, code.place, false});
            }
        }
        cards.append(made);
    }
    return cards;
}

std::uint32_t freshNumber()
{
    return QRandomGenerator::global()->bounded(1u, largestNumber + 1);
}

} // namespace BingoCards
