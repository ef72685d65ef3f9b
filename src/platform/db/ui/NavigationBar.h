#pragma once

#include "DataBar.h"

// First, back a jump, prior, next, forward a jump, last.
class NavigationBar : public DataBar {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);
};
