#pragma once
// A window to print, made of Qt's controls the way the program's window is made: a client
// area in the button face's colour holding a painted banner, captions, entry fields with
// their texts, two white panels of results, push buttons, and a help button with a
// painted icon. Its Print button prints the client area through the guard, as the
// program's does; its Exit button closes the window; its Compute button fills the panels.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "platform/print/Printer.h"
#include "platform/runtime/Guard.h"

namespace print_test {

// Drawn by its paint event at whatever resolution it is painted at, as the banner is.
class Banner final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, width(), 0);
        sky.setColorAt(0, QColor(0, 40, 120));
        sky.setColorAt(1, QColor(90, 160, 230));
        p.fillRect(rect(), sky);
        QPainterPath hill;
        hill.moveTo(0, height());
        hill.cubicTo(width() * 0.3, height() * 0.2, width() * 0.6, height() * 1.2, width(), height() * 0.4);
        hill.lineTo(width(), height());
        p.fillPath(hill, QColor(30, 120, 40));
    }
};

class TestWindow final : public QWidget {
public:
    TestWindow()
    {
        m_client = new QWidget(this);
        m_client->setAutoFillBackground(true);
        m_client->setBackgroundRole(QPalette::Button);
        auto* banner = new Banner(m_client);
        banner->setGeometry(8, 8, 300, 48);

        const std::array<const char*, 6> captions{"Federal income tax", "State income tax",
                                                  "Capital gains tax",  "Current age",
                                                  "Retirement age",     "Contribution or transfer amount"};
        const std::array<const char*, 6> fields{"28.00", "5.75", "15.00", "45", "65", "2,000.00"};
        for (std::size_t i = 0; i < captions.size(); ++i) {
            auto* caption = new QLabel(QString::fromUtf8(captions[i]), m_client);
            caption->move(8, 70 + 34 * int(i));
            caption->adjustSize();
            m_captions << caption->text();
            auto* field = new QLineEdit(QString::fromUtf8(fields[i]), m_client);
            field->setGeometry(220, 66 + 34 * int(i), 90, 22);
            m_fieldTexts << field->text();
        }

        for (int panel = 0; panel < 2; ++panel) {
            auto* frame = new QFrame(m_client);
            frame->setFrameShape(QFrame::Panel);
            frame->setFrameShadow(QFrame::Raised);
            frame->setAutoFillBackground(true);
            QPalette white = frame->palette();
            white.setColor(QPalette::Window, Qt::white);
            white.setColor(QPalette::WindowText, Qt::black);
            frame->setPalette(white);
            frame->setGeometry(330 + 145 * panel, 30, 137, 250);
            auto* title =
                new QLabel(panel == 0 ? QStringLiteral("Ordinary IRA") : QStringLiteral("Roth IRA"), m_client);
            title->move(frame->x() + 4, 10);
            title->adjustSize();
            m_captions << title->text();
            for (int row = 0; row < 8; ++row) {
                auto* result = new QLabel(QStringLiteral("$0.00"), frame);
                result->setAlignment(Qt::AlignRight);
                result->setGeometry(4, 8 + 30 * row, 125, 18);
                m_results[std::size_t(panel * 8 + row)] = result;
            }
        }

        Compute = new QPushButton(QStringLiteral("Compute"), m_client);
        Print = new QPushButton(QStringLiteral("&Print"), m_client);
        Exit = new QPushButton(QStringLiteral("Exit"), m_client);
        Help = new QPushButton(QStringLiteral("&Help"), m_client);
        Help->setIcon(HelpIcon());
        int left = 8;
        for (QPushButton* button : {Compute, Print, Exit, Help}) {
            button->setGeometry(left, 300, 100, 28);
            left += 112;
        }
        m_captions << QStringLiteral("Compute") << QStringLiteral("Print") << QStringLiteral("Exit")
                   << QStringLiteral("Help");
        QObject::connect(Compute, &QPushButton::clicked, this, [this] { FillResults(); });
        QObject::connect(Print, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintWindow(m_client); }); });
        QObject::connect(Exit, &QPushButton::clicked, this, [this] { close(); });

        resize(622, 345);
    }

    // What the window shows inside its frame, and what Print prints.
    QWidget* ClientArea() const { return m_client; }
    QStringList Captions() const { return m_captions; }
    QStringList FieldTexts() const { return m_fieldTexts; }
    QStringList Results() const
    {
        QStringList texts;
        for (const QLabel* result : m_results)
            texts << result->text();
        return texts;
    }

    QPushButton* Compute = nullptr;
    QPushButton* Print = nullptr;
    QPushButton* Exit = nullptr;
    QPushButton* Help = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override { m_client->setGeometry(rect()); }

private:
    // Sixteen different money texts, so that a result that is not printed shows.
    void FillResults()
    {
        for (std::size_t i = 0; i < m_results.size(); ++i)
            m_results[i]->setText(QStringLiteral("$%1,%2.%3").arg(10 + 7 * i).arg(100 + 37 * i).arg(10 + 5 * i));
    }

    static QIcon HelpIcon()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(250, 210, 0));
        p.setPen(QColor(120, 90, 0));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        return QIcon(pixmap);
    }

    QWidget* m_client = nullptr;
    QStringList m_captions;
    QStringList m_fieldTexts;
    std::array<QLabel*, 16> m_results{};
};

}  // namespace print_test
