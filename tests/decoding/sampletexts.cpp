/*
 * Holds one table of sample texts, built on the first call and shared by later callers through a
 * const reference. An entry joins a language name, used in failure messages, with a text and the
 * encodings it is tried in. The encoder's round trip takes each pair of text and encoding through
 * IconvBytes, so the list of encodings is a promise that the text can be written in all of them.
 * The literals must reach the program as UTF-8, because IconvBytes reads them as such.
 */
#include "sampletexts.h"

// Written for these tests, each a few lines of plain prose about this program, in the scripts
// that the encodings serve. The Vietnamese text is in the form that Windows-1258 holds it in: a
// base letter and a combining tone mark where the code page has no letter with both.
const std::vector<SampleText> &SampleTexts()
{
    // Being static, the table lives until the program ends, and the string views in it point to
    // literals that live as long, so callers may keep references to both. A character that a
    // listed encoding lacks makes IconvBytes throw, which ends the test with an exception instead
    // of a plain mismatch; check a changed text against its whole list. Adjacent literals join
    // into one text, so a line of prose ends only where "\n" is written: the last German sentence
    // spans two literals but is one line. An added encoding costs one run per block size, so the
    // four of SimplifiedChinese make 24 with the encoder test's six sizes.
    static const std::vector<SampleText> texts{
        {"SimplifiedChinese",
         "文本行剔除工具把第一个框里的每一行与第二个框里的行逐一比较。\n"
         "完全相同的行会被去掉，其余的行按原来的顺序留在第三个框里。\n"
         "比较时区分大小写，也不会忽略行首和行尾的空格。\n"
         "处理几百万行的名单只需要几秒钟，窗口在此期间仍然可以操作。\n"
         "打开文件时，程序会自动识别文件的编码，必要时请用户选择。\n",
         {Encoding::Gb18030, Encoding::Utf16LE, Encoding::Utf16BE, Encoding::Utf32LE}},
        {"TraditionalChinese",
         "這個工具會把第一個方框裡的每一行和第二個方框裡的行逐一比較。\n"
         "完全相同的行會被刪去，其餘的行依照原來的順序留在第三個方框裡。\n"
         "比較時區分大小寫，也不會忽略行首和行尾的空白。\n"
         "處理幾百萬行的名單只需要幾秒鐘，視窗在這段期間仍然可以操作。\n"
         "開啟檔案時，程式會自動辨識檔案的編碼，必要時請使用者選擇。\n",
         {Encoding::Big5, Encoding::Gb18030, Encoding::Utf16BE}},
        {"Japanese",
         "このツールは、最初の欄の各行を二番目の欄の行と一つずつ比べます。\n"
         "まったく同じ行は取り除かれ、残りの行は元の順番のまま三番目の欄に入ります。\n"
         "比較では大文字と小文字を区別し、行頭や行末の空白も無視しません。\n"
         "数百万行の名簿でも数秒で処理でき、その間もウィンドウは操作できます。\n"
         "ファイルを開くときは文字コードを自動で判別し、必要なら利用者に選んでもらいます。\n",
         {Encoding::ShiftJis, Encoding::EucJp, Encoding::Utf16LE}},
        {"Korean",
         "이 도구는 첫 번째 칸의 각 줄을 두 번째 칸의 줄과 하나씩 비교합니다.\n"
         "완전히 같은 줄은 지워지고, 나머지 줄은 원래 순서대로 세 번째 칸에 남습니다.\n"
         "비교할 때 대문자와 소문자를 구별하며, 줄 앞뒤의 공백도 무시하지 않습니다.\n"
         "수백만 줄의 명단도 몇 초 만에 처리하고, 그동안에도 창을 사용할 수 있습니다.\n"
         "파일을 열 때는 인코딩을 자동으로 알아내고, 필요하면 사용자에게 고르게 합니다.\n",
         {Encoding::EucKr, Encoding::Utf16LE}},
        {"Portuguese",
         "Esta ferramenta compara cada linha do primeiro quadro com as linhas do segundo.\n"
         "As linhas idênticas são removidas, e as demais ficam no terceiro quadro, na ordem original.\n"
         "A comparação distingue maiúsculas de minúsculas e não ignora os espaços no início da linha.\n"
         "Uma lista com milhões de linhas é verificada em poucos segundos, e a janela continua disponível.\n"
         "Ao abrir um arquivo, a codificação é reconhecida automaticamente; se não for possível, o usuário escolhe.\n",
         {Encoding::Windows1252, Encoding::Iso8859_15, Encoding::Utf16LE}},
        {"German",
         "Dieses Werkzeug vergleicht jede Zeile des ersten Feldes mit den Zeilen des zweiten.\n"
         "Zeilen, die genau übereinstimmen, werden entfernt; die übrigen bleiben in ihrer ursprünglichen Reihenfolge.\n"
         "Der Vergleich unterscheidet Groß- und Kleinschreibung und lässt Leerzeichen am Zeilenanfang nicht weg.\n"
         "Eine Liste mit Millionen Zeilen ist in wenigen Sekunden geprüft, während das Fenster bedienbar bleibt.\n"
         "Beim Öffnen einer Datei wird die Kodierung erkannt oder, wenn nötig, erfragt; größere Dateien dauern "
         "länger.\n",
         {Encoding::Windows1252}},
        {"French",
         "Cet outil compare chaque ligne du premier cadre à celles du deuxième.\n"
         "Les lignes identiques sont supprimées ; les autres restent dans le troisième cadre, dans l'ordre d'origine.\n"
         "La comparaison distingue les majuscules des minuscules et ne néglige pas les espaces en début de ligne.\n"
         "Une liste de plusieurs millions de lignes est traitée en quelques secondes, et la fenêtre répond toujours.\n"
         "À l'ouverture d'un fichier, le codage est reconnu ; s'il reste ambigu, l'utilisateur le choisit lui-même.\n",
         {Encoding::Windows1252, Encoding::Iso8859_15}},
        {"Polish",
         "To narzędzie porównuje każdy wiersz pierwszego pola z wierszami drugiego.\n"
         "Wiersze, które są identyczne, zostają usunięte, a pozostałe zostają w trzecim polu w pierwotnej kolejności.\n"
         "Porównanie rozróżnia wielkie i małe litery i nie pomija spacji na początku wiersza.\n"
         "Lista złożona z milionów wierszy jest sprawdzana w kilka sekund, a okno przez cały czas działa.\n"
         "Przy otwieraniu pliku kodowanie jest rozpoznawane samo; jeśli to niemożliwe, użytkownik wybiera je sam.\n",
         {Encoding::Windows1250, Encoding::Iso8859_2}},
        {"Czech",
         "Tento nástroj porovnává každý řádek prvního pole s řádky druhého pole.\n"
         "Řádky, které se přesně shodují, se odstraní; ostatní zůstanou ve třetím poli v původním pořadí.\n"
         "Porovnání rozlišuje velká a malá písmena a nevynechává mezery na začátku řádku.\n"
         "Seznam o několika milionech řádků se zpracuje během pár sekund a okno mezitím reaguje.\n"
         "Při otevírání souboru se kódování rozpozná samo; když to nejde, vybere ho uživatel.\n",
         {Encoding::Windows1250, Encoding::Iso8859_2}},
        {"Russian",
         "Эта программа сравнивает каждую строку первого поля со строками второго.\n"
         "Совпадающие строки удаляются, остальные остаются в третьем поле в исходном порядке.\n"
         "При сравнении различаются заглавные и строчные буквы, пробелы в начале строки не отбрасываются.\n"
         "Список из нескольких миллионов строк обрабатывается за несколько секунд, а окно всё это время откликается.\n"
         "При открытии файла кодировка определяется сама, а если это невозможно, программа спрашивает пользователя.\n",
         {Encoding::Windows1251, Encoding::Koi8R, Encoding::Iso8859_5, Encoding::Utf16BE, Encoding::Utf32BE}},
        {"Greek",
         "Αυτό το εργαλείο συγκρίνει κάθε γραμμή του πρώτου πλαισίου με τις γραμμές του δεύτερου.\n"
         "Οι γραμμές που ταιριάζουν ακριβώς αφαιρούνται, ενώ οι υπόλοιπες μένουν στο τρίτο πλαίσιο με την αρχική τους "
         "σειρά.\n"
         "Η σύγκριση ξεχωρίζει τα κεφαλαία από τα πεζά γράμματα και δεν αγνοεί τα κενά στην αρχή της γραμμής.\n"
         "Μια λίστα με εκατομμύρια γραμμές ελέγχεται σε λίγα δευτερόλεπτα, και το παράθυρο παραμένει διαθέσιμο.\n",
         {Encoding::Windows1253, Encoding::Iso8859_7}},
        {"Turkish",
         "Bu araç, birinci kutudaki her satırı ikinci kutudaki satırlarla tek tek karşılaştırır.\n"
         "Tıpatıp aynı olan satırlar silinir; geri kalanlar özgün sıralarıyla üçüncü kutuda kalır.\n"
         "Karşılaştırma büyük ve küçük harfleri ayırt eder, satır başındaki boşlukları da göz ardı etmez.\n"
         "Milyonlarca satırlık bir liste birkaç saniyede işlenir ve pencere bu sırada kullanılabilir kalır.\n"
         "Bir dosya açılırken kodlaması kendiliğinden tanınır; gerekirse kullanıcıya sorulur.\n",
         {Encoding::Windows1254}},
        {"Hebrew",
         "הכלי הזה משווה כל שורה בתיבה הראשונה לשורות שבתיבה השנייה.\n"
         "שורות זהות לגמרי נמחקות, ושאר השורות נשארות בתיבה השלישית בסדר המקורי שלהן.\n"
         "ההשוואה מבחינה בין אותיות גדולות לקטנות ואינה מתעלמת מרווחים בתחילת השורה.\n"
         "רשימה של מיליוני שורות נבדקת תוך שניות ספורות, והחלון נשאר זמין כל הזמן.\n",
         {Encoding::Windows1255, Encoding::Iso8859_8}},
        {"Arabic",
         "تقارن هذه الأداة كل سطر في المربع الأول بأسطر المربع الثاني.\n"
         "تحذف الأسطر المتطابقة تماما، وتبقى الأسطر الأخرى في المربع الثالث بترتيبها الأصلي.\n"
         "تميز المقارنة بين الحروف الكبيرة والصغيرة ولا تتجاهل المسافات في بداية السطر.\n"
         "تعالج قائمة من ملايين الأسطر في ثوان قليلة، وتبقى النافذة قابلة للاستخدام طوال الوقت.\n",
         {Encoding::Windows1256}},
        {"Lithuanian",
         "Šis įrankis palygina kiekvieną pirmojo lauko eilutę su antrojo lauko eilutėmis.\n"
         "Visiškai sutampančios eilutės pašalinamos, o kitos lieka trečiajame lauke pradine tvarka.\n"
         "Lyginant skiriamos didžiosios ir mažosios raidės, tarpai eilutės pradžioje neišmetami.\n"
         "Milijonų eilučių sąrašas patikrinamas per kelias sekundes, o langas visą laiką veikia.\n",
         {Encoding::Windows1257}},
        {"Vietnamese",
         "Công cụ này so sánh từng dòng trong ô thứ nhất với các dòng trong ô thứ hai.\n"
         "Những dòng giống hệt nhau sẽ bị xoá, các dòng còn lại giữ nguyên thứ tự trong ô thứ ba.\n"
         "Phép so sánh phân biệt chữ hoa với chữ thường và không bỏ qua khoảng trắng ở đầu dòng.\n"
         "Khi mở một tệp, bảng mã được nhận ra tự động; nếu không thể, người dùng sẽ tự chọn.\n",
         {Encoding::Windows1258}},
    };
    // No copy is made, and the const reference keeps one test from changing the samples that
    // another reads.
    return texts;
}
