#pragma once

#include "textpiece.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct PieceTreeNode;

// The pieces of a text in order, kept in a treap: a binary tree ordered by position and
// balanced by random priorities, so that splitting it at an offset and joining two trees take
// O(log n) in pieces, expected. Each node knows its subtree's bytes and line breaks, which is
// what every lookup by offset or by line descends on.
//
// A line break is a CR and an LF next to each other in the text, wherever they lie: inside one
// piece, or the last byte of one piece and the first of the next. The box never inserts
// between the two, but a removal or a span may still cut a text there, so the tree counts the
// pairs that its pieces' seams make: a node's breaks are those of its two subtrees, of its own
// piece, and of the seams between its piece and the last byte on its left and the first on
// its right. Every seam of the text is counted at exactly one node, the higher of its two.
//
// Pieces that continue each other in their chunk are joined where they meet, so that typing,
// stepped insertion at the caret and undo that puts text back where it was keep the number of
// pieces down to the places the text was edited at.
class PieceTree
{
public:
    PieceTree();
    ~PieceTree();
    PieceTree(const PieceTree &) = delete;
    PieceTree &operator=(const PieceTree &) = delete;

    std::size_t size() const;
    std::size_t breakCount() const;
    // The line breaks that end at or before offset.
    std::size_t breaksBefore(std::size_t offset) const;
    // Where the text after the n-th line break starts, n from 1 to breakCount().
    std::size_t breakEnd(std::size_t n) const;
    char at(std::size_t offset) const;

    // Hands the bytes of [from, to) to visit piece by piece; stops when it returns false.
    void visit(std::size_t from, std::size_t to, const std::function<bool(std::string_view)> &visit) const;
    // The pieces that hold [from, to), cut to it.
    std::vector<TextPiece> pieces(std::size_t from, std::size_t to) const;

    void insert(std::size_t offset, std::vector<TextPiece> pieces);
    void remove(std::size_t from, std::size_t to);

private:
    using Tree = std::unique_ptr<PieceTreeNode>;

    Tree newNode(TextPiece piece);
    // The bytes before offset and those from it on, as two trees; a piece across offset is cut.
    std::pair<Tree, Tree> split(Tree tree, std::size_t offset);
    // A tree of the pieces in their order, in O(n).
    Tree build(std::vector<TextPiece> pieces);

    Tree m_root;
    std::uint32_t m_random = 0x9e3779b9;
};
