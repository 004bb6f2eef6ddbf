#include "framework/ZuGLTFNode.h"

ZuGLTFNode::~ZuGLTFNode()
{
    // Each descendant that nothing else holds gives up its children to this list
    // before it dies, so its own destructor finds no children left to free.
    std::vector<std::shared_ptr<ZuGLTFNode>> pending = std::move(Children);
    while (!pending.empty()) {
        std::shared_ptr<ZuGLTFNode> node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() != 1) continue;  // still held elsewhere: its subtree lives on
        for (std::shared_ptr<ZuGLTFNode>& child : node->Children) pending.push_back(std::move(child));
        node->Children.clear();
    }
}
