# Bash completion for scenshift: the subcommands, the options of each, the values
# of --format and --kind, the file of --out and --against, and NAME, the base names of the scenery files (*.SC1 in
# any case) in the current folder. Installed as
# share/bash-completion/completions/scenshift, where bash-completion loads it on
# first use; or source it from ~/.bashrc.

# The base names of the scenery files in the current folder that start with the
# given text; the program matches file names ignoring case, and so does this.
_scenshift_names() {
    local prefix=${1,,} file base
    for file in *; do
        [[ -f $file && ${file,,} == *.sc1 ]] || continue
        base=${file%.*}
        [[ ${base,,} == "$prefix"* ]] && COMPREPLY+=("$(printf '%q' "$base")")
    done
}

_scenshift() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # Bash splits --option=value at the "=" into three words; readline completes
    # the text after the "=".
    if [[ $cur == "=" ]]; then
        cur=
    elif [[ $prev == "=" ]] && ((COMP_CWORD >= 2)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "report list move plot map diff" -- "$cur")
        fi
        return 0
    fi

    local command=${COMP_WORDS[1]} options
    case $command in
        report) options="--help" ;;
        list) options="--kind --format --help" ;;
        move) options="--north --east --object --kind --rect --all --dry-run --help" ;;
        plot) options="--north --east --object --kind --rect --all --out --help" ;;
        map) options="--north --east --help" ;;
        diff) options="--against --format --help" ;;
        *) return 0 ;;
    esac

    # The value of an option.
    case $prev in
        --format)
            [[ $command == list || $command == diff ]] && mapfile -t COMPREPLY < <(compgen -W "text csv json" -- "$cur")
            return 0
            ;;
        --kind)
            mapfile -t COMPREPLY < <(compgen -W "1 2 3 4 5 6 7 8 9" -- "$cur")
            return 0
            ;;
        --out | --against)
            [[ ($prev == --out && $command == plot) || ($prev == --against && $command == diff) ]] ||
                return 0
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return 0
            ;;
        --north | --east | --object | --rect)
            return 0
            ;;
    esac

    # Whether NAME is already on the line: a word that is neither an option nor an
    # option's value, or any word after "--".
    local i word have_name=false options_end=false
    for ((i = 2; i < COMP_CWORD; ++i)); do
        word=${COMP_WORDS[i]}
        if $options_end; then
            have_name=true
        elif [[ $word == -- ]]; then
            options_end=true
        elif [[ $word == = ]]; then
            ((++i))
        elif [[ $word == --kind || $word == --format || $word == --north || $word == --east ||
            $word == --object || $word == --rect || $word == --out || $word == --against ]]; then
            [[ ${COMP_WORDS[i + 1]} == = ]] || ((++i))
        elif [[ $word != -* ]]; then
            have_name=true
        fi
    done

    if ! $options_end && { [[ $cur == -* ]] || $have_name; }; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    elif ! $have_name; then
        _scenshift_names "$cur"
    fi
    return 0
}

complete -F _scenshift scenshift
