#pragma once

// The simple device items. Include "helper/vexo/VexoData.h" rather than this header.

#include "helper/vexo/VexoItem.h"

namespace Vexo {

// One device found by the device search.
class DeviceMeta : public VexoData
{
    Q_OBJECT
public:
    DeviceMeta();
    explicit DeviceMeta(const Json::Value& json);
    DeviceMeta(const DeviceMeta& other);
    DeviceMeta& operator=(const DeviceMeta& other);

    bool isNull() const { return m_pid == -1; }
    bool isSupport(int code) const { return m_supports.contains(code); }

    int pid() const { return m_pid; }
    QString name() const { return m_name; }
    QString path() const { return m_path; }
    QString mode() const { return m_mode; }
    QList<int> supports() const { return m_supports; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

    // Pages are built in this order: key map first, simple keys only
    // without a key map, duplicates dropped.
    static QList<int> orderSupports(const QList<int>& codes);

private:
    int m_pid = -1;
    QString m_name;
    QString m_path;
    QString m_mode;
    QList<int> m_supports;
};

// The device name, and the text of the lock and unlock requests.
class Text : public VexoData
{
    Q_OBJECT
public:
    Text();
    explicit Text(const QString& text);
    explicit Text(const Json::Value& json);
    Text(const Text& other);
    Text& operator=(const Text& other);

    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    QString m_text;
};

// One one-key password.
class Password : public VexoData
{
    Q_OBJECT
public:
    Password(int number, const QString& text);
    explicit Password(const Json::Value& json);
    Password(const Password& other);
    Password& operator=(const Password& other);

    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    QString m_text;
};

// One device string. Its JSON form follows the process-wide encoding mode:
// 0 carries the text, 1 carries its 16-bit units as byte pairs.
class String : public VexoData
{
    Q_OBJECT
public:
    String(int number, const QString& text);
    explicit String(const Json::Value& json);
    String(const String& other);
    String& operator=(const String& other);

    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

    static int encodingMode();
    static void setEncodingMode(int mode);
    // "GBK" selects mode 0 and returns true; any other name selects mode 1.
    static bool setEncoding(const QString& name);

    // Whether the device can keep text in the current mode as it stands:
    // at most 28 units, and in the GBK mode only characters GBK knows.
    static bool fits(const QString& text);

    // Values in the 16-bit form: units as (low, high) pairs, padded with
    // zeros to at least 56 values.
    static QList<int> toUnitValues(const QString& text);
    // Reads every complete pair; trailing zero units are padding and dropped.
    static QString fromUnitValues(const QList<int>& values);

private:
    QString m_text;
};

// One touch key's sensitivity.
class Touch : public VexoData
{
    Q_OBJECT
public:
    Touch(int number, int value);
    explicit Touch(const Json::Value& json);
    Touch(const Touch& other);
    Touch& operator=(const Touch& other);

    int value() const { return m_value; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    int m_value = 0;
};

// The option-byte record.
class OptionByte : public VexoData
{
    Q_OBJECT
public:
    explicit OptionByte(const Json::Value& json);
    OptionByte(const OptionByte& other);
    OptionByte& operator=(const OptionByte& other);

    QList<int> values() const { return m_values; }
    void setValues(const QList<int>& values) { m_values = values; }

    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    QList<int> m_values;
};

QDebug operator<<(QDebug debug, const DeviceMeta& item);
QDebug operator<<(QDebug debug, const Text& item);
QDebug operator<<(QDebug debug, const Password& item);
QDebug operator<<(QDebug debug, const String& item);
QDebug operator<<(QDebug debug, const Touch& item);
QDebug operator<<(QDebug debug, const OptionByte& item);

} // namespace Vexo
