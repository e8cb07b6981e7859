#include "DemoRegistry.h"

namespace e2e {

namespace {

// `text` with every "{dir}" replaced by `installDir`.
std::string WithInstallDir(std::string text, const std::string& installDir) {
  const std::string mark = "{dir}";
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), installDir);
    at += installDir.size();
  }
  return text;
}

}  // namespace

// Checked against the manifest and the library's answers when it was written: the manifest's
// values, port types, palette, short and full blocks and help files; the library's palette "Демо"
// appended to the palette key, its blocks (the display's -2 inputs as two default ports on side
// 0), its parameters (an empty size as 0, "$1" as 1) and its function.
std::string DemoProductTree(const std::string& installDir) {
  return WithInstallDir(R"tree([Software\LIRK]
"InstallPath"="{dir}"
"Modification"=dword:30001
"PrjDir"="{dir}\Projects"
"SearchPath"="{dir}\Projects"
"Автосохранение"=dword:1
"Версия"="3.0 (демонстрационная)"
"Подсказки"=dword:0
"ЧислоОкон"=dword:4
"ШагМоделирования"=dword:-10
"Язык"="Русский"
[Software\LIRK\MoreHelp]
"Руководство пользователя"="{dir}\Doc\manual.doc"
"Справочник блоков"="{dir}\Doc\blocks.doc"
[Software\LIRK\PORTTYPE]
"Поток"=dword:3
"Сигнал"=dword:1
"Управление"=dword:2
[Software\LIRK\Блоки]
[Software\LIRK\Блоки\Генератор]
@="Генератор"
"DLL"="signals.dll"
"Заголовок"="Генератор колебаний"
"Изображение"="BMP\gen.bmp"
"Индекс"=dword:2
"Индекс справки"=dword:20
"Редактор"="Редактор сигналов"
"Рестарт"=""
"Структура"=dword:1
"Тип"=dword:1
"Файл справки"="LIRK.hlp"
"Функция"="Generator"
"Функция редактирования"="GeneratorEdit"
[Software\LIRK\Блоки\Генератор\Вход]
@="0"
[Software\LIRK\Блоки\Генератор\Выход]
@="2"
"Выбор"="0"
"Сторона"="1 1 "
"Тип"="1 2 "
[Software\LIRK\Блоки\Генератор\Параметры]
[Software\LIRK\Блоки\Генератор\Параметры\000]
@="Форма"
"Действие"=dword:1
"Значение"="Синус"
"Значения"="Синус;Меандр;Пила"
"Максимум"=""
"Минимум"=""
"Размер"=dword:4
"Тип"=dword:2
[Software\LIRK\Блоки\Генератор\Параметры\001]
@="Частота, Гц"
"Действие"=dword:0
"Значение"="50"
"Значения"=""
"Максимум"="10000"
"Минимум"="0"
"Размер"=dword:8
"Тип"=dword:1
[Software\LIRK\Блоки\Генератор\Параметры\002]
@="Амплитуда"
"Действие"=dword:0
"Значение"="1"
"Значения"=""
"Максимум"=""
"Минимум"="0"
"Размер"=dword:8
"Тип"=dword:1
[Software\LIRK\Блоки\Задержка]
@="Задержка"
"DLL"="lirkdemo.dll"
"Заголовок"="Чистое запаздывание"
"Изображение"=""
"Индекс"=dword:103
"Индекс справки"=dword:103
"Редактор"=""
"Рестарт"="DemoDelayReset"
"Структура"=dword:0
"Тип"=dword:2
"Файл справки"="LIRK.hlp"
"Функция"="DemoDelay"
"Функция редактирования"=""
[Software\LIRK\Блоки\Задержка\Вход]
@="1"
"Выбор"="0"
"Сторона"="0 "
"Тип"="1 "
[Software\LIRK\Блоки\Задержка\Выход]
@="1"
"Выбор"="0"
"Сторона"="1 "
"Тип"="1 "
[Software\LIRK\Блоки\Задержка\Параметры]
[Software\LIRK\Блоки\Задержка\Параметры\000]
@="Время задержки"
"Действие"=dword:1
"Значение"="0.1"
"Значения"=""
"Максимум"="100"
"Минимум"="0"
"Размер"=dword:8
"Тип"=dword:1
[Software\LIRK\Блоки\Интегратор]
@="Интегратор"
"DLL"="blocks.dll"
"Заголовок"="Интегрирующее звено"
"Изображение"="BMP\integr.bmp"
"Индекс"=dword:1
"Индекс справки"=dword:10
"Редактор"=""
"Рестарт"="IntegratorReset"
"Структура"=dword:0
"Тип"=dword:2
"Файл справки"="LIRK.hlp"
"Функция"="Integrator"
"Функция редактирования"=""
[Software\LIRK\Блоки\Интегратор\Вход]
@="1"
"Выбор"="0"
"Сторона"="0 "
"Тип"="1 "
[Software\LIRK\Блоки\Интегратор\Выход]
@="1"
"Выбор"="0"
"Сторона"="1 "
"Тип"="1 "
[Software\LIRK\Блоки\Интегратор\Параметры]
[Software\LIRK\Блоки\Интегратор\Параметры\000]
@="Начальное значение"
"Действие"=dword:0
"Значение"="0"
"Значения"=""
"Максимум"="1e6"
"Минимум"="-1e6"
"Размер"=dword:8
"Тип"=dword:1
[Software\LIRK\Блоки\Интегратор\Параметры\001]
@="Постоянная времени"
"Действие"=dword:1
"Значение"="1"
"Значения"=""
"Максимум"="1000"
"Минимум"="0"
"Размер"=dword:8
"Тип"=dword:1
[Software\LIRK\Блоки\Метка]
@="Метка"
"Заголовок"="Текстовая метка"
"Изображение"=""
[Software\LIRK\Блоки\Метка\Вход]
[Software\LIRK\Блоки\Метка\Выход]
[Software\LIRK\Блоки\Метка\Параметры]
[Software\LIRK\Блоки\Осциллограф]
@="Осциллограф"
"DLL"="lirkdemo.dll"
"Заголовок"="Осциллограф на два луча"
"Изображение"="BMP\integr.bmp"
"Индекс"=dword:102
"Индекс справки"=dword:102
"Редактор"="Окно графиков"
"Рестарт"=""
"Структура"=dword:1
"Тип"=dword:3
"Файл справки"="LIRK.hlp"
"Функция"="DemoScope"
"Функция редактирования"="DemoScopeEdit"
[Software\LIRK\Блоки\Осциллограф\Вход]
@="2"
"Выбор"="0"
"Сторона"="0 0 "
"Тип"="0 0 "
[Software\LIRK\Блоки\Осциллограф\Выход]
@="0"
[Software\LIRK\Блоки\Осциллограф\Параметры]
[Software\LIRK\Блоки\Осциллограф\Параметры\000]
@="Число точек"
"Действие"=dword:1
"Значение"="1000"
"Значения"=""
"Максимум"="100000"
"Минимум"="10"
"Размер"=dword:4
"Тип"=dword:2
[Software\LIRK\Блоки\Осциллограф\Параметры\001]
@="Цвет"
"Действие"=dword:0
"Значение"="Синий"
"Значения"="Синий;Красный;Зелёный"
"Максимум"=""
"Минимум"=""
"Размер"=dword:0
"Тип"=dword:3
[Software\LIRK\Блоки\Ступенька]
@="Ступенька"
"DLL"="lirkdemo.dll"
"Заголовок"="Ступенчатое воздействие"
"Изображение"="BMP\summ.bmp"
"Индекс"=dword:101
"Индекс справки"=dword:101
"Редактор"=""
"Рестарт"="DemoStepReset"
"Структура"=dword:0
"Тип"=dword:1
"Файл справки"="LIRK.hlp"
"Функция"="DemoStep"
"Функция редактирования"=""
[Software\LIRK\Блоки\Ступенька\Вход]
@="0"
[Software\LIRK\Блоки\Ступенька\Выход]
@="1"
"Выбор"="0"
"Сторона"="1 "
"Тип"="1 "
[Software\LIRK\Блоки\Ступенька\Параметры]
[Software\LIRK\Блоки\Ступенька\Параметры\000]
@="Время скачка"
"Действие"=dword:0
"Значение"="1"
"Значения"=""
"Максимум"="1000"
"Минимум"="0"
"Размер"=dword:8
"Тип"=dword:1
[Software\LIRK\Блоки\Ступенька\Параметры\001]
@="Величина"
"Действие"=dword:0
"Значение"="1"
"Значения"=""
"Максимум"="1000"
"Минимум"="-1000"
"Размер"=dword:8
"Тип"=dword:1
[Software\LIRK\Блоки\Сумматор]
@="Сумматор"
"Заголовок"="Сумматор сигналов"
"Изображение"="BMP\summ.bmp"
[Software\LIRK\Блоки\Сумматор\Вход]
[Software\LIRK\Блоки\Сумматор\Выход]
[Software\LIRK\Блоки\Сумматор\Параметры]
[Software\LIRK\Блоки\Сумматор\Параметры\000]
@="Коэффициенты"
"Значение"="1 1"
"Значения"=""
"Максимум"="1000"
"Минимум"="-1000"
[Software\LIRK\Блоки\Усилитель]
@="Усилитель"
"Заголовок"="Усилитель с насыщением"
"Изображение"="BMP\gain.bmp"
[Software\LIRK\Блоки\Усилитель\Вход]
[Software\LIRK\Блоки\Усилитель\Выход]
[Software\LIRK\Блоки\Усилитель\Параметры]
[Software\LIRK\Блоки\Усилитель\Параметры\000]
@="Коэффициент усиления"
"Значение"="2"
"Значения"=""
"Максимум"="100"
"Минимум"="0"
[Software\LIRK\Блоки\Усилитель\Параметры\001]
@="Насыщение"
"Значение"="Нет"
"Значения"="Нет;Да"
"Максимум"=""
"Минимум"=""
[Software\LIRK\Палитра]
@="Основные;Математика;Демо;"
"Демо"="Ступенька;Осциллограф;Задержка;"
"Математика"="Интегратор;Генератор;"
"Основные"="Сумматор;Усилитель;Метка;"
[Software\LIRK\Функции]
[Software\LIRK\Функции\Насыщение]
@="Ограничение сигнала по модулю"
"DLL"="lirkdemo.dll"
"Аргументы"=dword:2
)tree", installDir);
}

std::string DemoUninstallTree(const std::string& installDir) {
  return WithInstallDir(R"tree([Software\Microsoft\Windows\CurrentVersion\Uninstall\LIRK]
"DisplayIcon"="{dir}\Bin\UnInstal.exe"
"DisplayName"="Лирконика"
"DisplayVersion"="30001"
"EstimatedSize"=dword:{size}
"InstallLocation"="{dir}"
"NoModify"=dword:1
"NoRepair"=dword:1
"Publisher"="Лирконика"
"QuietUninstallString"=""{dir}\Bin\UnInstal.exe" /S"
"UninstallString"=""{dir}\Bin\UnInstal.exe""
)tree", installDir);
}

}  // namespace e2e
