#pragma once

#include <string>

#include "engine/scene/Node.h"

// A node that shows one line of text in the scene dump: what the test app last saw.
class StatusNode : public engine::Node {
public:
    static StatusNode* create() { return engine::createAutoreleased<StatusNode>(); }
    void setStatus(const std::string& status) { status_ = status; }
    void setAssetsPath(const std::string& path) { assetsPath_ = path; }
    std::string typeName() const override { return "TestStatus"; }

protected:
    void describe(std::ostream& out) const override;

private:
    std::string status_;
    std::string assetsPath_;
};
