#pragma once
// A label whose text wraps at word boundaries and, where one word (a file name) is wider than
// the label, inside the word: a plain word-wrapping QLabel cuts such a word at its edge.

#include <QLabel>

class TWrapLabel : public QLabel {
public:
    explicit TWrapLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in `width` pixels of text; returns its height, and paints it at `origin`
    // when a painter is given.
    int LayOut(int width, QPainter* painter = nullptr, QPointF origin = {}) const;
};
