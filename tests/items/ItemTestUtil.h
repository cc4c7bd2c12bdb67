#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <json/json.h>

#include <memory>
#include <string>

// Parses a JSON literal of a test; a broken literal is a fault of the test.
inline Json::Value J(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value out;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &out, &errors))
        qFatal("bad test JSON: %s", text.c_str());
    return out;
}

// Compact text of a value with sorted keys, for readable comparisons.
inline QString compact(const Json::Value& v)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return QString::fromStdString(Json::writeString(builder, v));
}

// Collects the log lines written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines = QStringList();
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }
    QString all() const { return s_lines.join(QLatin1Char('\n')); }
    bool contains(const QString& part) const { return all().contains(part); }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) { s_lines.append(msg); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};
