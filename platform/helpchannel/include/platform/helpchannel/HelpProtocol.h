#pragma once
// What the program and its help viewer say to each other, and the one way it is written
// on the wire: one line per message, fields separated by tabs, each field percent-encoded
// UTF-8, so that no field holds a tab or a line break. The first field names the message.
//
//   request                         answer
//   show TOPIC FILE [TOKEN]         ok                  show that topic of that help file
//   status                          status TOPIC TITLE VISIBLE PID FILE PROBLEM
//   quit                            ok                  close the viewer
//   anything else                   error MESSAGE

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace help_protocol {

// Show topic `topic` of the help file `file`. The topic is passed on as the requester
// gave it; the viewer says in its window when it is not a topic number. The token, when
// there is one, is a Wayland activation token: the compositor's leave for the open
// viewer's window to come to the front. Left out of the line when empty.
struct ShowRequest {
    QString topic;
    QString file;
    QString activationToken = {};
    friend bool operator==(const ShowRequest&, const ShowRequest&) = default;
};
struct StatusRequest {
    friend bool operator==(const StatusRequest&, const StatusRequest&) = default;
};
struct QuitRequest {
    friend bool operator==(const QuitRequest&, const QuitRequest&) = default;
};
using Request = std::variant<ShowRequest, StatusRequest, QuitRequest>;

struct OkAnswer {
    friend bool operator==(const OkAnswer&, const OkAnswer&) = default;
};
// What the viewer shows now.
struct StatusAnswer {
    std::int32_t topic = 0;  // 0 while a problem is shown
    QString title;           // the topic's title
    bool visible = false;    // whether its window is on the screen
    std::int64_t pid = 0;    // the viewer's process
    QString file;            // the help file it found, if any
    QString problem;         // what went wrong with the last request; empty when none
    friend bool operator==(const StatusAnswer&, const StatusAnswer&) = default;
};
struct ErrorAnswer {
    QString message;
    friend bool operator==(const ErrorAnswer&, const ErrorAnswer&) = default;
};
using Answer = std::variant<OkAnswer, StatusAnswer, ErrorAnswer>;

// The line of a message, line break included.
QByteArray Encode(const Request& request);
QByteArray Encode(const Answer& answer);

// The message of one line (with or without its line break); nullopt for a line that is
// no such message (an unknown name, missing or extra fields, a number that does not read).
std::optional<Request> DecodeRequest(QByteArrayView line);
std::optional<Answer> DecodeAnswer(QByteArrayView line);

}  // namespace help_protocol
