/*
 * Adds the status and the assets path, both quoted, to the node's description.
 */
#include "StatusNode.h"

void StatusNode::describe(std::ostream& out) const {
    out << " status=\"" << status_ << "\" assets=\"" << assetsPath_ << "\"";
}
