#include "piecetree.h"

#include <algorithm>
#include <utility>

struct PieceTreeNode
{
    PieceTreeNode(TextPiece piece, std::uint32_t priority)
        : piece(std::move(piece))
        , priority(priority)
    {
    }

    TextPiece piece;
    // Never lower than the children's.
    std::uint32_t priority;
    std::unique_ptr<PieceTreeNode> left;
    std::unique_ptr<PieceTreeNode> right;
    // The subtree's.
    std::size_t bytes = 0;
    std::size_t breaks = 0;
    char first = 0;
    char last = 0;
};

namespace {

using Node = PieceTreeNode;
using Tree = std::unique_ptr<Node>;

std::size_t Bytes(const Tree &tree)
{
    return tree ? tree->bytes : 0;
}

std::size_t Breaks(const Tree &tree)
{
    return tree ? tree->breaks : 0;
}

// The breaks at the seams between a node's piece and its neighbours in the subtree.
bool BreakOnTheLeft(const Node &node)
{
    return node.left && IsBreak(node.left->last, node.piece.first());
}

bool BreakOnTheRight(const Node &node)
{
    return node.right && IsBreak(node.piece.last(), node.right->first);
}

void Update(Node &node)
{
    node.bytes = Bytes(node.left) + node.piece.size() + Bytes(node.right);
    node.breaks = Breaks(node.left) + static_cast<std::size_t>(BreakOnTheLeft(node)) + node.piece.breaks()
                  + static_cast<std::size_t>(BreakOnTheRight(node)) + Breaks(node.right);
    node.first = node.left ? node.left->first : node.piece.first();
    node.last = node.right ? node.right->last : node.piece.last();
}

Tree Merge(Tree left, Tree right)
{
    if (!left)
        return right;
    if (!right)
        return left;
    if (left->priority > right->priority) {
        left->right = Merge(std::move(left->right), std::move(right));
        Update(*left);
        return left;
    }
    right->left = Merge(std::move(left), std::move(right->left));
    Update(*right);
    return right;
}

// Takes the node of the first or last piece out of a tree that is not empty; the node comes
// back without children, its sums to be updated by the caller.
Tree DetachFirst(Tree &tree)
{
    if (tree->left) {
        Tree first = DetachFirst(tree->left);
        Update(*tree);
        return first;
    }
    Tree first = std::move(tree);
    tree = std::move(first->right);
    return first;
}

Tree DetachLast(Tree &tree)
{
    if (tree->right) {
        Tree last = DetachLast(tree->right);
        Update(*tree);
        return last;
    }
    Tree last = std::move(tree);
    tree = std::move(last->left);
    return last;
}

const TextPiece &FirstPiece(const Node &tree)
{
    return tree.left ? FirstPiece(*tree.left) : tree.piece;
}

const TextPiece &LastPiece(const Node &tree)
{
    return tree.right ? LastPiece(*tree.right) : tree.piece;
}

// The two trees one after the other, the last piece of left and the first of right joined into
// one where they continue each other.
Tree Concatenate(Tree left, Tree right)
{
    if (!left || !right || !LastPiece(*left).continuedBy(FirstPiece(*right)))
        return Merge(std::move(left), std::move(right));
    Tree joint = DetachLast(left);
    const Tree next = DetachFirst(right);
    joint->piece.extend(next->piece);
    Update(*joint);
    return Merge(Merge(std::move(left), std::move(joint)), std::move(right));
}

// Calls part(piece, begin, end) for the stretch [begin, end) of each piece that lies in
// [from, to) of the tree, in order, until it returns false; returns false if it did.
template<typename Part>
bool ForEachPart(const Node *node, std::size_t from, std::size_t to, const Part &part)
{
    while (node && from < to) {
        const std::size_t pieceStart = Bytes(node->left);
        const std::size_t pieceEnd = pieceStart + node->piece.size();
        if (from < pieceStart && !ForEachPart(node->left.get(), from, std::min(to, pieceStart), part))
            return false;
        if (from < pieceEnd && to > pieceStart
            && !part(node->piece, std::max(from, pieceStart) - pieceStart, std::min(to, pieceEnd) - pieceStart))
            return false;
        if (to <= pieceEnd)
            return true;
        from = from > pieceEnd ? from - pieceEnd : 0;
        to -= pieceEnd;
        node = node->right.get();
    }
    return true;
}

} // namespace

PieceTree::PieceTree() = default;
PieceTree::~PieceTree() = default;

std::size_t PieceTree::size() const
{
    return Bytes(m_root);
}

std::size_t PieceTree::breakCount() const
{
    return Breaks(m_root);
}

std::size_t PieceTree::breaksBefore(std::size_t offset) const
{
    // A break ends at or before offset when its LF is before offset.
    std::size_t breaks = 0;
    for (const Node *node = m_root.get(); node;) {
        const std::size_t pieceStart = Bytes(node->left);
        if (offset <= pieceStart) {
            node = node->left.get();
            continue;
        }
        breaks += Breaks(node->left) + static_cast<std::size_t>(BreakOnTheLeft(*node));
        const std::size_t inPiece = offset - pieceStart;
        if (inPiece <= node->piece.size())
            return breaks + node->piece.breaksBefore(inPiece);
        breaks += node->piece.breaks() + static_cast<std::size_t>(BreakOnTheRight(*node));
        offset = inPiece - node->piece.size();
        node = node->right.get();
    }
    return breaks;
}

std::size_t PieceTree::breakEnd(std::size_t n) const
{
    std::size_t base = 0;
    for (const Node *node = m_root.get();;) {
        const std::size_t pieceStart = Bytes(node->left);
        if (n <= Breaks(node->left)) {
            node = node->left.get();
            continue;
        }
        n -= Breaks(node->left);
        if (BreakOnTheLeft(*node) && --n == 0)
            return base + pieceStart + 1;
        if (n <= node->piece.breaks())
            return base + pieceStart + node->piece.breakEnd(n);
        n -= node->piece.breaks();
        const std::size_t pieceEnd = pieceStart + node->piece.size();
        if (BreakOnTheRight(*node) && --n == 0)
            return base + pieceEnd + 1;
        base += pieceEnd;
        node = node->right.get();
    }
}

char PieceTree::at(std::size_t offset) const
{
    for (const Node *node = m_root.get();;) {
        const std::size_t pieceStart = Bytes(node->left);
        if (offset < pieceStart) {
            node = node->left.get();
            continue;
        }
        offset -= pieceStart;
        if (offset < node->piece.size())
            return node->piece.bytes()[offset];
        offset -= node->piece.size();
        node = node->right.get();
    }
}

void PieceTree::visit(std::size_t from, std::size_t to, const std::function<bool(std::string_view)> &visit) const
{
    ForEachPart(m_root.get(), from, to, [&visit](const TextPiece &piece, std::size_t begin, std::size_t end) {
        return visit(piece.bytes().substr(begin, end - begin));
    });
}

std::vector<TextPiece> PieceTree::pieces(std::size_t from, std::size_t to) const
{
    std::vector<TextPiece> pieces;
    ForEachPart(m_root.get(), from, to, [&pieces](const TextPiece &piece, std::size_t begin, std::size_t end) {
        pieces.push_back(begin == 0 && end == piece.size() ? piece : piece.part(begin, end));
        return true;
    });
    return pieces;
}

void PieceTree::insert(std::size_t offset, std::vector<TextPiece> pieces)
{
    auto [before, after] = split(std::move(m_root), offset);
    m_root = Concatenate(Concatenate(std::move(before), build(std::move(pieces))), std::move(after));
}

void PieceTree::remove(std::size_t from, std::size_t to)
{
    auto [before, rest] = split(std::move(m_root), from);
    auto [removed, after] = split(std::move(rest), to - from);
    m_root = Concatenate(std::move(before), std::move(after));
}

PieceTree::Tree PieceTree::newNode(TextPiece piece)
{
    // xorshift32: priorities need to be spread, not unpredictable.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    Tree node = std::make_unique<Node>(std::move(piece), m_random);
    Update(*node);
    return node;
}

std::pair<PieceTree::Tree, PieceTree::Tree> PieceTree::split(Tree tree, std::size_t offset)
{
    if (!tree)
        return {};
    const std::size_t pieceStart = Bytes(tree->left);
    const std::size_t pieceEnd = pieceStart + tree->piece.size();
    if (offset <= pieceStart) {
        auto [before, after] = split(std::move(tree->left), offset);
        tree->left = std::move(after);
        Update(*tree);
        return {std::move(before), std::move(tree)};
    }
    if (offset >= pieceEnd) {
        auto [before, after] = split(std::move(tree->right), offset - pieceEnd);
        tree->right = std::move(before);
        Update(*tree);
        return {std::move(tree), std::move(after)};
    }
    const std::size_t cut = offset - pieceStart;
    Tree rest = newNode(tree->piece.part(cut, tree->piece.size()));
    tree->piece = tree->piece.part(0, cut);
    Tree after = Merge(std::move(rest), std::move(tree->right));
    Update(*tree);
    return {std::move(tree), std::move(after)};
}

PieceTree::Tree PieceTree::build(std::vector<TextPiece> pieces)
{
    // The tree's right spine, built left to right: each new node takes the part of the spine
    // with lower priorities as its left subtree.
    Tree root;
    std::vector<Node *> spine;
    for (TextPiece &piece : pieces) {
        Tree node = newNode(std::move(piece));
        Node *const added = node.get();
        while (!spine.empty() && spine.back()->priority < added->priority) {
            Update(*spine.back());
            spine.pop_back();
        }
        Tree &slot = spine.empty() ? root : spine.back()->right;
        node->left = std::move(slot);
        slot = std::move(node);
        spine.push_back(added);
    }
    while (!spine.empty()) {
        Update(*spine.back());
        spine.pop_back();
    }
    return root;
}
